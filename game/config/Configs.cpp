/*
 * Holds a bundle's entries and decodes them on demand. Load reads the header and table, and
 * AddEntry stores each row in data, with ids and strids mapping to its index. A lookup goes
 * through FindEntry to ResolveEntry, which has ReadPayload fill entry_stream and then syncs a new
 * structure from it through entry_msgp_reader. The source has to stay readable after Load, since
 * payloads are fetched later. Entries share one scratch stream, so a decode has to finish before
 * the next begins.
 */
#include "game/config/Configs.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

#include "game/config/ConfigResources.h"
#include "game/core/Error.h"
#include "game/core/Log.h"
#include "game/core/TempBuffer.h"
#include "game/metagen/Meta.h"

namespace game {

using metagen::MetaIoError;

Configs::Configs() = default;

void Configs::RaiseInvalid(const std::string& what) { Error::Raise(engine::Format("Invalid config: {0}", what)); }

bool Configs::Check(bool condition, std::string_view message) {
    // A view: the table is checked value by value, and a message is built only on failure.
    if (condition) return true;
    if (strict_loading_verification) Error::Raise(std::string(message));
    Log::Warn("Loading failed! " + std::string(message));
    return false;
}

void Configs::Clear() {
    source.reset();
    ids.clear();
    strids.clear();
    data.clear();
    resolved = 0;
}

bool Configs::Load(std::span<const uint8_t> bytes) { return Load(std::make_shared<engine::MemoryStream>(bytes, false)); }

namespace {
uint32_t LE32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

// A table read that a malformed header cannot turn into an escaping exception.
template <class F>
MetaIoError Guarded(F&& read) {
    // Folds a thrown error into FAIL_READ so that it reaches Check like a returned one; otherwise
    // lenient loading would end in an exception instead of false.
    try {
        return read();
    } catch (const std::exception&) {
        return MetaIoError::FAIL_READ;
    }
}
} // namespace

// Adds rows to those already held, while source is replaced at once, so positions of older entries
// would refer to the new stream. Call Clear first to swap bundles. After a failure the rows added
// so far remain.
bool Configs::Load(std::shared_ptr<engine::Stream> src) {
    static constexpr const char* HEADER_READ_ERROR = "Header read error: ";
    source = std::move(src);
    if (!source) return Check(false, std::string(HEADER_READ_ERROR) + "no source");
    source->SetPosition(0);
    entry_msgp_reader.reset(entry_stream);

    uint32_t format = 0, version = 0, headerSize = 0;
    try {
        uint8_t header[9];
        size_t got = 0;
        while (got < sizeof header) {
            size_t n = source->Read(std::span<uint8_t>(header + got, sizeof header - got));
            if (n == 0) throw engine::IOException("Unable to read beyond the end of the stream.");
            got += n;
        }
        format = header[0];
        version = LE32(header + 1);
        headerSize = LE32(header + 5);
    } catch (const std::exception& e) {
        return Check(false, HEADER_READ_ERROR + std::string(e.what()));
    }
    Log::Info("Configs format: " + std::to_string(format) + ", version: " + std::to_string(version) +
              ", header size:" + std::to_string(headerSize));
    if (!Check(format == BIN_REGULAR, "Unknown format")) return false;
    // Table offsets count from here: with a header size of 100 and an offset of 20, data_start is
    // 109 and the payload lies at 129. The sums use 64 bits, so large values do not wrap.
    data_start = static_cast<int64_t>(headerSize) + 9;

    metagen::MsgPackDataReader reader(*source);
    int32_t count = 0;
    if (!Check(Guarded([&] { return reader.BeginContainer(); }) == MetaIoError::NONE, "")) return false;
    if (!Check(Guarded([&] { return reader.GetContainerSize(count); }) == MetaIoError::NONE, "")) return false;
    Log::Info("Loading configs: " + std::to_string(count));
    // Each entry takes at least seven bytes: do not believe a count the bundle cannot hold.
    int64_t room = std::max<int64_t>(0, source->Length() - source->Position());
    // With 70 bytes left, room is reserved for at most 11 more rows, whatever count claims. The
    // loop still runs to count and fails at the first row it cannot read.
    size_t expected = data.size() + static_cast<size_t>(std::min<int64_t>(count, room / 7 + 1));
    data.reserve(expected);
    ids.reserve(expected);
    strids.reserve(expected);

    for (int32_t i = 0; i < count; ++i) {
        ConfEntry ce;
        uint32_t strid = 0, offset = 0;
        if (!Check(Guarded([&] { return reader.BeginContainer(); }) == MetaIoError::NONE, "bad array")) return false;
        if (!Check(Guarded([&] { return reader.ReadU32(ce.format); }) == MetaIoError::NONE, "bad format")) return false;
        if (ce.format > ConfEntry::FMT_LZ4_REF && !Check(false, "Unknown format: " + std::to_string(ce.format))) return false;
        if (ce.format == ConfEntry::FMT_LZ4 || ce.format == ConfEntry::FMT_LZ4_REF)
            ++stats_lz4;
        else
            ++stats_bin;
        if (!Check(Guarded([&] { return reader.ReadU32(ce.id); }) == MetaIoError::NONE, "bad id")) return false;
        if (!Check(ce.id != 0, "0 id")) return false;
        if (!Check(Guarded([&] { return reader.ReadU32(strid); }) == MetaIoError::NONE, "bad strid")) return false;
        if (!Check(Guarded([&] { return reader.ReadU32(ce.class_id); }) == MetaIoError::NONE, "bad classid")) return false;
        if (!Check(Guarded([&] { return reader.ReadU32(offset); }) == MetaIoError::NONE, "bad offset")) return false;
        if (!Check(Guarded([&] { return reader.ReadI32(ce.stream_size); }) == MetaIoError::NONE, "bad size")) return false;
        if (ce.stream_size == 0 && !Check(false, "0 size for " + std::to_string(ce.id))) return false;
        ce.strid = strid;
        ce.stream_pos = data_start + offset;
        ce.status = ConfEntry::ST_UNRESOLVED;
        int code = AddEntry(ce);
        if (code != 0 && !Check(false, "Duplicate id: " + std::to_string(ce.id) + "(" + std::to_string(strid) + ") " + std::to_string(code)))
            return false;
        // Closing skips any values after the sixth.
        if (!Check(Guarded([&] { return reader.EndContainer(); }) == MetaIoError::NONE, "")) return false;
    }
    Log::Info("Loading configs done");
    return true;
}

// Keeps the three containers in step: index is taken before push_back, so it is the row's place in
// data, and nothing is appended unless its keys are new. A row with strid 0 gets no entry in
// strids.
int Configs::AddEntry(const ConfEntry& ce) {
    int32_t index = static_cast<int32_t>(data.size());
    auto [byId, idIsNew] = ids.try_emplace(ce.id, index);
    if (!idIsNew) return 1;
    if (ce.strid != 0 && !strids.try_emplace(ce.strid, index).second) {
        // The id went in before the string id proved a duplicate; left there, it would point at a
        // row that was never added.
        ids.erase(byId);
        return 2;
    }
    data.push_back(ce);
    return 0;
}

// The pointer leads into the data vector, so a later Load or Clear can invalidate it.
ConfEntry* Configs::FindEntry(uint32_t id) {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : &data[static_cast<size_t>(it->second)];
}

// Matches on the full 32-bit hash of the text as given. This is not the number ID() makes, which
// drops the first character, adds a suffix and keeps 28 bits.
ConfEntry* Configs::FindEntry(const std::string& strid) {
    auto it = strids.find(Hash::CRC32(strid));
    return it == strids.end() ? nullptr : &data[static_cast<size_t>(it->second)];
}

const AutogenType* Configs::TypeOf(uint32_t id) {
    ConfEntry* e = FindEntry(id);
    return e ? e->class_type() : nullptr;
}

std::shared_ptr<ConfBase> Configs::At(int32_t i) { return ResolveEntry((*this)[i]); }

ConfEntry& Configs::operator[](int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= data.size()) throw engine::ArgumentOutOfRangeException("index");
    return data[static_cast<size_t>(i)];
}

// The table has only the hash of a string id; its text is in the decoded structure, so asking for
// it resolves the entry.
std::string Configs::StrID(uint32_t id) { return Get<ConfBase>(id)->strid; }

uint32_t Configs::ID(std::string_view strid) {
    if (strid.empty()) throw engine::ArgumentException("A string id cannot be empty.", "strid");
    static constexpr std::string_view SUFFIX = ".conf.js";
    // Continuing the CRC over the suffix equals hashing the joined text without building it: "/ab"
    // hashes as "ab.conf.js".
    uint32_t crc = Hash::CRC32(strid.substr(1));
    crc = Hash::Update(crc, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(SUFFIX.data()), SUFFIX.size()));
    return crc & Hash::MASK_28;
}

uint32_t Configs::ValidID(const std::string& strid) {
    ConfEntry* e = FindEntry(strid);
    if (!e) RaiseInvalid(strid);
    return e->id;
}

// Goes through StrID, so it decodes each payload not yet in memory, and one bad entry makes the
// whole call raise.
std::vector<std::string> Configs::GetList() {
    std::vector<std::string> list;
    list.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) list.push_back(StrID(data[i].id));
    return list;
}

void Configs::Foreach(const ConfigCb& cb) {
    for (ConfEntry& e : data) cb(e);
}

// The maps are left alone: the slot stays reachable under its old id and string id, whatever the
// new entry carries. The counter moves with the structures, so putting an unresolved entry over a
// resolved one lowers resolved by one.
bool Configs::Replace(uint32_t id, ConfEntry ce) {
    auto it = ids.find(id);
    if (it == ids.end()) return false;
    ConfEntry& old = data[static_cast<size_t>(it->second)];
    if (old._conf && old.status != ConfEntry::ST_UNRESOLVED) --resolved;
    if (ce._conf && ce.status != ConfEntry::ST_UNRESOLVED) ++resolved;
    old = std::move(ce);
    return true;
}

// Other holders keep the object alive, but the next lookup decodes a separate one, so the two no
// longer share identity.
void Configs::Release(const std::shared_ptr<ConfBase>& c) {
    if (!c) return;
    ConfEntry* e = FindEntry(c->id);
    if (!e || e->status == ConfEntry::ST_UNRESOLVED) return;
    e->_conf.reset();
    e->status = ConfEntry::ST_UNRESOLVED;
    --resolved;
}

// Lookups go on returning the same object, since ResolveEntry tests _conf and not status. They do
// not lift the mark either, so the purge still drops it.
void Configs::MarkReleased(const std::shared_ptr<ConfBase>& c) {
    if (!c) return;
    ConfEntry* e = FindEntry(c->id);
    if (e && e->status == ConfEntry::ST_RESOLVED) e->status = ConfEntry::ST_MARK_RELEASED;
}

void Configs::PurgeMarkedToRelease() {
    for (ConfEntry& e : data) {
        if (e.status != ConfEntry::ST_MARK_RELEASED) continue;
        e._conf.reset();
        e.status = ConfEntry::ST_UNRESOLVED;
        --resolved;
    }
}

bool Configs::DecodeLz4(std::span<const uint8_t> compressed, uint32_t sizeHint) {
    // The prefix only sizes the first try. Output can be at most ~255 times the
    // input, so the buffer grows toward that bound, never past MAX_ENTRY_SIZE.
    int64_t bound = std::min<int64_t>(static_cast<int64_t>(compressed.size()) * 255 + 16, MAX_ENTRY_SIZE);
    // For 1000 compressed bytes the bound is 255016, and a prefix of 10 makes the tries 10, 65536,
    // 131072 and 255016 bytes. The lower limit of 1 keeps a zero prefix from asking for an empty
    // buffer.
    int64_t capacity = std::clamp<int64_t>(sizeHint, 1, bound);
    for (;;) {
        entry_stream.SetLength(capacity);
        int n = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()), reinterpret_cast<char*>(entry_stream.GetBuffer()),
                                    static_cast<int>(compressed.size()), static_cast<int>(capacity));
        // A negative result means either a buffer too small or corrupt input, so failure is
        // certain only once the bound has been tried.
        if (n >= 0) {
            entry_stream.SetLength(n);
            return true;
        }
        if (capacity >= bound) return false;
        capacity = std::min(bound, std::max<int64_t>(capacity * 2, 64 * 1024));
    }
}

bool Configs::ReadPayload(ConfEntry& ce) {
    entry_stream.SetLength(0);
    // Load refuses only a size of 0; negative sizes and payloads running past the bundle's end are
    // stopped here, before a buffer is requested.
    if (!source || ce.stream_size <= 0 || ce.stream_pos < 0 || ce.stream_pos + ce.stream_size > source->Length()) return false;
    TempBuffer::Buffer& raw = TempBuffer::Get(ce.stream_size);
    source->SetPosition(ce.stream_pos);
    size_t size = static_cast<size_t>(ce.stream_size);
    size_t got = 0;
    while (got < size) {
        size_t r = source->Read(std::span<uint8_t>(raw.data() + got, size - got));
        if (r == 0) return false;
        got += r;
    }
    switch (ce.format) {
    case ConfEntry::FMT_BIN: entry_stream.Write(std::span<const uint8_t>(raw.data(), size)); break;
    case ConfEntry::FMT_LZ4: {
        if (size < 4) return false;
        uint32_t hint = LE32(raw.data());
        if (!DecodeLz4(std::span<const uint8_t>(raw.data() + 4, size - 4), hint)) return false;
        break;
    }
    case ConfEntry::FMT_FILE_REF: {
        std::string path(reinterpret_cast<const char*>(raw.data()), size);
        // Read makes the same test but would only return nothing; testing here lets strict mode
        // name the path.
        if (!ConfigResources::IsSafePath(path)) {
            // Only files inside the resources store may be named.
            if (strict_loading_verification) Error::Raise("Config file reference leaves the resources: " + path);
            return false;
        }
        auto bytes = ConfigResources::Read(path);
        if (!bytes) return false;
        entry_stream.Write(*bytes);
        break;
    }
    default: return false;
    }
    return true;
}

std::shared_ptr<ConfBase> Configs::ResolveNamed(ConfEntry& ce, const std::string& strid) {
    try {
        return ResolveEntry(ce);
    } catch (const std::exception& e) {
        Error::Raise(std::string(e.what()) + " (" + strid + ")");
    }
}

// The entry changes only after a full success, so a failed one stays unresolved and a later lookup
// tries again. A read or decode failure raises in strict mode and gives null in lenient mode; an
// unknown class, or one not derived from ConfBase, raises in both.
std::shared_ptr<ConfBase> Configs::ResolveEntry(ConfEntry& ce) {
    if (ce._conf) return ce._conf;
    if (ce.format > ConfEntry::FMT_FILE_REF) Error::Assert(false, "Unknown entry format: {0}", ce.format);

    MetaIoError err = ReadPayload(ce) ? MetaIoError::NONE : MetaIoError::FAIL_READ;
    std::shared_ptr<metagen::IMetaStruct> s;
    if (err == MetaIoError::NONE) {
        entry_msgp_reader.setPos(0);
        s = AutogenBundle::createById(ce.class_id);
        if (!s) Error::Raise("Bad config class " + std::to_string(ce.class_id) + " for " + std::to_string(ce.id));
        auto ctx = metagen::MetaSyncContext::NewForRead(AutogenBundle::createById, &entry_msgp_reader);
        err = metagen::Meta::SyncSafe(ctx, *s);
    }
    if (err != MetaIoError::NONE) {
        if (strict_loading_verification)
            Error::Raise("Bad config read " + std::to_string(ce.id) + " " + metagen::MetaIoErrorName(err));
        return nullptr;
    }
    auto conf = std::dynamic_pointer_cast<ConfBase>(s);
    if (!conf) Error::Raise("Bad config cast " + std::to_string(ce.id));
    // Release and MarkReleased find the entry through this id, so it is set from the table,
    // whatever the payload held.
    conf->id = ce.id;
    ce._conf = conf;
    ce.status = ConfEntry::ST_RESOLVED;
    ++resolved;
    return conf;
}

} // namespace game
