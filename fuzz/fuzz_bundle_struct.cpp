// A valid bundle built from the fuzzer's bytes, then corrupted where loaders
// go wrong: lengths, offsets, sizes, LZ4 prefixes, header size, ids.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzBundle.h"
#include "FuzzInput.h"
#include "FuzzQuiet.h"
#include "engine/core/MemoryStream.h"
#include "game/autogen/AutogenBundle.h"
#include "game/config/BundleWriter.h"
#include "game/metagen/MsgPackWriter.h"


namespace {
// Keeps the types id2type accepts, so an unaltered row names a class the registry's factory can
// make. The pointers refer to the static type table and stay valid between runs.
std::vector<const game::AutogenType*> Creatable() {
    std::vector<const game::AutogenType*> out;
    for (const game::AutogenType& t : game::AutogenBundle::Types())
        if (game::AutogenBundle::id2type(t.classId)) out.push_back(&t);
    return out;
}

void Corrupt(FuzzInput& in, std::vector<uint8_t>& bytes) {
    uint32_t edits = in.Range(0, 3);
    // The empty test comes before each edit because a cut at 0 can leave nothing, and size() - 1
    // would then wrap around.
    for (uint32_t i = 0; i < edits && !bytes.empty(); ++i) {
        size_t at = in.Range(0, static_cast<uint32_t>(bytes.size() - 1));
        switch (in.Range(0, 2)) {
        case 0: bytes[at] ^= static_cast<uint8_t>(in.Range(1, 255)); break;
        case 1: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(in.Take<uint8_t>())); break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet quiet;
    FuzzInput in(data, size);
    static const auto types = Creatable();

    struct Row {
        uint32_t format, id, strid, classid, offset;
        int32_t size;
    };
    std::vector<Row> rows;
    std::vector<uint8_t> area;
    // Once the input runs dry, Range gives its lower bound and Chance comes out true. An empty
    // input therefore makes one row, with an empty body and format 2.
    uint32_t n = in.Range(1, 12);
    for (uint32_t i = 0; i < n; ++i) {
        const game::AutogenType* t = types[in.Range(0, static_cast<uint32_t>(types.size() - 1))];
        auto s = t->create();
        std::vector<uint8_t> body = game::BundleWriter::Serialize(*s);
        if (in.Chance(3)) body = in.Bytes(in.Range(0, 64));
        if (in.Chance(4)) Corrupt(in, body);
        uint32_t format = in.Chance(6) ? in.Range(2, 5) : in.Range(0, 1);
        std::vector<uint8_t> payload = format == 1 ? game::BundleWriter::CompressLz4(body) : body;
        if (format == 1 && in.Chance(2)) {
            uint32_t prefix = in.Take<uint32_t>();
            // Overwrites the first four bytes, lowest byte first: 0x01020304 is stored as 04 03 02
            // 01. The compressed payload must hold at least four bytes, even for an empty body.
            for (int k = 0; k < 4; ++k) payload[static_cast<size_t>(k)] = static_cast<uint8_t>(prefix >> (8 * k));
        }
        if (format == 1 && in.Chance(4)) Corrupt(in, payload);
        // Ids from 1000 up are distinct; the occasional 0 to 3 lets rows collide. The offset is
        // the area's length before this payload is appended, so it counts from the start of the
        // area.
        Row r{format, in.Chance(8) ? in.Range(0, 3) : 1000 + i, in.Chance(3) ? in.Range(0, 2) : 0, t->classId,
              static_cast<uint32_t>(area.size()), static_cast<int32_t>(payload.size())};
        if (in.Chance(5)) r.classid = in.Take<uint32_t>();
        // Shifts by -32 to 31 in unsigned arithmetic: a draw of 5 moves offset 100 to 73, while
        // offset 0 wraps to a huge value.
        if (in.Chance(5)) r.offset += in.Take<uint32_t>() % 64 - 32;
        if (in.Chance(5)) r.size = in.Chance(2) ? in.Take<int32_t>() : r.size + static_cast<int32_t>(in.Range(0, 16)) - 8;
        rows.push_back(r);
        area.insert(area.end(), payload.begin(), payload.end());
    }

    engine::MemoryStream table;
    metagen::MsgPackWriter w(table);
    w.WriteArrayHeader(in.Chance(8) ? in.Range(0, 20) : static_cast<uint32_t>(rows.size()));
    for (const Row& r : rows) {
        // A row normally has six values, the signed size last. Fewer cuts the row short, and
        // positions past the sixth are filled with arbitrary numbers.
        uint32_t values = in.Chance(8) ? in.Range(0, 8) : 6;
        w.WriteArrayHeader(values);
        const uint32_t fields[] = {r.format, r.id, r.strid, r.classid, r.offset};
        for (uint32_t k = 0; k < values; ++k) {
            if (k == 5)
                w.WriteI32(r.size);
            else
                w.WriteU32(k < 5 ? fields[k] : in.Take<uint32_t>());
        }
    }
    std::vector<uint8_t> bundle{static_cast<uint8_t>(in.Chance(16) ? in.Range(0, 3) : 1)};
    uint32_t header = static_cast<uint32_t>(table.Length());
    if (in.Chance(6)) header += in.Range(0, 64) - 32;
    // After the leading byte come an arbitrary word and the table length, both little-endian, so
    // the table starts at byte 9 and the payload area follows it.
    for (uint32_t v : {in.Take<uint32_t>(), header})
        for (int k = 0; k < 4; ++k) bundle.push_back(static_cast<uint8_t>(v >> (8 * k)));
    auto t = table.Bytes();
    bundle.insert(bundle.end(), t.begin(), t.end());
    bundle.insert(bundle.end(), area.begin(), area.end());
    if (in.Chance(6)) Corrupt(in, bundle);

    FuzzLoadAndResolve(bundle.data(), bundle.size());
    return 0;
}
