/*
 * Packs configuration structures into a single byte image. Add checks and collects the entries;
 * Build then serialises them in the order added and writes a header, a MessagePack table
 * describing them and a data area with their payloads. The content of file-reference entries goes
 * to Files instead, which Build refills, so it must be read after Build.
 */
#include "game/config/BundleWriter.h"

#include <lz4.h>
#include <lz4hc.h>

#include <unordered_set>

#include "engine/core/MemoryStream.h"
#include "game/config/ConfEntry.h"
#include "game/config/ConfigResources.h"
#include "game/config/Configs.h"
#include "game/config/Hash.h"
#include "game/core/Error.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataWriter.h"
#include "game/metagen/MsgPackWriter.h"

namespace game {

void BundleWriter::Add(Entry entry) {
    Error::Verify(entry.id != 0, "Config entry {0} has id 0", entry.strid);
    Error::Verify(entry.conf != nullptr, "Config entry {0} has no structure", entry.strid);
    Error::Verify(entry.format <= ConfEntry::FMT_FILE_REF, "Config entry {0}: format {1} cannot be written", entry.strid, entry.format);
    // String ids are compared by CRC-32 because the table stores just that hash; two different
    // names with the same hash are refused too.
    for (const Entry& e : _entries) {
        Error::Verify(e.id != entry.id, "Duplicate config id {0} ({1} and {2})", entry.id, e.strid, entry.strid);
        Error::Verify(entry.strid.empty() || Hash::CRC32(e.strid) != Hash::CRC32(entry.strid), "Duplicate config string id {0}",
                      entry.strid);
    }
    if (entry.format == ConfEntry::FMT_FILE_REF)
        Error::Verify(ConfigResources::IsSafePath(entry.fileRef), "Config entry {0}: bad file reference '{1}'", entry.strid, entry.fileRef);
    _entries.push_back(std::move(entry));
}

std::vector<uint8_t> BundleWriter::Serialize(metagen::IMetaStruct& conf) {
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter writer(ms);
    auto ctx = metagen::MetaSyncContext::NewForWrite(&writer);
    metagen::Meta::Sync(ctx, conf);
    return ms.ToArray();
}

std::vector<uint8_t> BundleWriter::CompressLz4(std::span<const uint8_t> bytes) {
    // The bound is LZ4's worst case for this size, so even data that does not shrink has room; the
    // buffer is cut to the real length afterwards.
    int bound = LZ4_compressBound(static_cast<int>(bytes.size()));
    std::vector<uint8_t> out(4 + static_cast<size_t>(bound));
    uint32_t n = static_cast<uint32_t>(bytes.size());
    // The lowest byte goes first: a length of 300 is stored as 2c 01 00 00. An LZ4 block does not
    // record its unpacked size, so a reader needs this prefix.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    int written = LZ4_compress_HC(reinterpret_cast<const char*>(bytes.data()), reinterpret_cast<char*>(out.data() + 4),
                                  static_cast<int>(bytes.size()), bound, LZ4HC_CLEVEL_MAX);
    Error::Verify(written > 0, "LZ4 compression failed");
    out.resize(4 + static_cast<size_t>(written));
    return out;
}

std::vector<uint8_t> BundleWriter::Build(uint32_t version) {
    // Cleared so that a second Build does not list the same files twice.
    _files.clear();
    std::vector<uint8_t> dataArea;
    engine::MemoryStream table;
    metagen::MsgPackWriter io(table);
    io.WriteArrayHeader(static_cast<uint32_t>(_entries.size()));
    for (Entry& e : _entries) {
        std::vector<uint8_t> body = Serialize(*e.conf);
        std::vector<uint8_t> payload;
        switch (e.format) {
        case ConfEntry::FMT_LZ4: payload = CompressLz4(body); break;
        case ConfEntry::FMT_FILE_REF:
            // The payload is just the path's characters; the body itself moves to the file list.
            payload.assign(e.fileRef.begin(), e.fileRef.end());
            _files.push_back(FileOutput{e.fileRef, std::move(body)});
            break;
        default: payload = std::move(body); break;
        }
        // The fields have no names in the table, so their order is the format: format, id, string
        // id hash, class id, offset, length.
        io.WriteArrayHeader(6);
        io.WriteU32(e.format);
        io.WriteU32(e.id);
        io.WriteU32(e.strid.empty() ? 0 : Hash::CRC32(e.strid));
        io.WriteU32(e.conf->CLASS_ID());
        // The offset counts from the start of the data area and is taken before the payload is
        // appended: payloads of 10 and 5 bytes get offsets 0 and 10.
        io.WriteU32(static_cast<uint32_t>(dataArea.size()));
        io.WriteI32(static_cast<int32_t>(payload.size()));
        dataArea.insert(dataArea.end(), payload.begin(), payload.end());
    }
    std::vector<uint8_t> out;
    // The 9 bytes are one for the bundle kind, four for the version and four for the table length.
    out.reserve(9 + static_cast<size_t>(table.Length()) + dataArea.size());
    out.push_back(Configs::BIN_REGULAR);
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(version);
    // The data area starts at 9 plus this length, which is what turns a table offset into a
    // position in the bundle.
    put32(static_cast<uint32_t>(table.Length()));
    auto t = table.Bytes();
    out.insert(out.end(), t.begin(), t.end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

} // namespace game
