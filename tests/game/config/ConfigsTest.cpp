/*
 * Exercises the registry that loads a bundle: Load reads the header and entry table and checks the
 * rows, and payloads are decoded later, on first lookup, then cached. Tests of valid data mostly
 * build bundles with the writer, while damaged ones come from a hand-made table. Failures throw in
 * strict mode, the default, and mostly turn into false or null when strict_loading_verification is
 * off. The log sink and the resources root are shared by the whole process, so tests that change
 * them put them back.
 */
#include "game/config/Configs.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/PlatformLog.h"
#include "game/autogen/AllStructures.h"
#include "game/config/BundleWriter.h"
#include "game/config/ConfigResources.h"
#include "game/config/ConfigsExtensions.h"
#include "game/config/Hash.h"
#include "game/metagen/MsgPackWriter.h"

using game::ConfEntry;
using game::Configs;

namespace {
using Bytes = std::vector<uint8_t>;

// One table row, with fields in the order they are written. strid is the CRC-32 of the string id,
// not the text, and 0 stands for none and may repeat. size is signed so that a test can write a
// negative one.
struct Row {
    uint32_t format, id, strid, classid, offset;
    int32_t size;
    std::vector<uint32_t> extra = {};
};

// A bundle with a hand-made entry table, for tables the writer would refuse.
Bytes MakeBundle(const std::vector<Row>& rows, const Bytes& data, uint8_t format = 1) {
    engine::MemoryStream table;
    metagen::MsgPackWriter w(table);
    w.WriteArrayHeader(static_cast<uint32_t>(rows.size()));
    for (const Row& r : rows) {
        // The header has to count the extra values too, or the reader would take them for the
        // start of the next row.
        w.WriteArrayHeader(static_cast<uint32_t>(6 + r.extra.size()));
        w.WriteU32(r.format);
        w.WriteU32(r.id);
        w.WriteU32(r.strid);
        w.WriteU32(r.classid);
        w.WriteU32(r.offset);
        w.WriteI32(r.size);
        for (uint32_t x : r.extra) w.WriteU32(x);
    }
    Bytes out{format};
    // Least significant byte first, whatever the host's order: 3 becomes 3, 0, 0, 0.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(3);
    put(static_cast<uint32_t>(table.Length()));
    auto t = table.Bytes();
    out.insert(out.end(), t.begin(), t.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Relies on strict mode, where Load throws. The fixed text for success sets it apart from a
// failure with an empty message, which one of the table cases expects.
std::string LoadError(const Bytes& bundle) {
    Configs c;
    try {
        c.Load(bundle);
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "(loaded)";
}

// Asks for the base class so that a class mismatch does not hide the decoding error. The result is
// dropped, so a null from Find also counts as resolved.
std::string ResolveError(Configs& c, uint32_t id) {
    try {
        c.Find<game::ConfBase>(id);
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "(resolved)";
}

Bytes Serialize(metagen::IMetaStruct& s) { return game::BundleWriter::Serialize(s); }

// The argument marks the object: Levels(4) has original {4, 5} and a first level with id 4, so a
// test can tell which payload it got back. The second level keeps its defaults.
std::shared_ptr<game::ConfGameLevels> Levels(uint32_t first) {
    auto g = std::make_shared<game::ConfGameLevels>();
    g->original = {first, first + 1};
    g->levels.resize(2);
    g->levels[0].levelID = first;
    return g;
}

// Captures log lines for its lifetime and then restores the previous sink. The sink holds a
// pointer to this object, so it must not be copied or moved. The destructor body runs before lines
// is destroyed, so no log call can reach a dead vector.
struct Quiet {
    engine::PlatformLog::Sink old = engine::PlatformLog::SetSink([this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    std::vector<std::string> lines;
    ~Quiet() { engine::PlatformLog::SetSink(std::move(old)); }
};

const uint32_t LEVELS = game::ConfGameLevels::META_CLASS_ID;
} // namespace

TEST(Configs, HeaderChecks) {
    Quiet q;
    EXPECT_EQ(LoadError(MakeBundle({}, {}, 2)), "Unknown format");
    // Five bytes hold the format and the version, so the stream runs out at the table length.
    EXPECT_EQ(LoadError(Bytes{1, 0, 0, 0, 0}), "Header read error: Unable to read beyond the end of the stream.");
    EXPECT_EQ(LoadError(Bytes{}), "Header read error: Unable to read beyond the end of the stream.");
    // The header line is logged before the format is judged.
    bool logged = false;
    for (auto& l : q.lines) logged |= l.find("Configs format: 2, version: 3, header size:1") != std::string::npos;
    EXPECT_TRUE(logged);

    // With strict mode off the same failure is logged and returned as false instead of thrown.
    Configs lenient;
    lenient.strict_loading_verification = false;
    EXPECT_FALSE(lenient.Load(MakeBundle({}, {}, 2)));
    EXPECT_NE(q.lines.back().find("Loading failed! Unknown format"), std::string::npos);
}

TEST(Configs, EntryTableChecks) {
    Quiet q;
    // The short byte cases stop one value further along each time. In 0x91, 0x92, 0x00, 0x05 the
    // table has one row of two values, format 0 and id 5, so the string id is the first thing
    // missing and the message names it. A clash of string ids alone, 77 in the second case, is
    // reported as a duplicate id too.
    struct Case {
        Bytes bundle;
        std::string message;
    } cases[] = {
        {MakeBundle({{0, 5, 0, LEVELS, 0, 1}, {0, 5, 0, LEVELS, 1, 1}}, {0x90, 0x90}), "Duplicate id: 5(0) 1"},
        {MakeBundle({{0, 5, 77, LEVELS, 0, 1}, {0, 6, 77, LEVELS, 1, 1}}, {0x90, 0x90}), "Duplicate id: 6(77) 2"},
        {MakeBundle({{4, 5, 0, LEVELS, 0, 1}}, {0x90}), "Unknown format: 4"},
        {MakeBundle({{0, 0, 0, LEVELS, 0, 1}}, {0x90}), "0 id"},
        {MakeBundle({{0, 5, 0, LEVELS, 0, 0}}, {0x90}), "0 size for 5"},
        // The table itself is not an array.
        {Bytes{1, 0, 0, 0, 0, 1, 0, 0, 0, 0xA0}, ""},
        // A table that promises an entry that is not there.
        {Bytes{1, 0, 0, 0, 0, 1, 0, 0, 0, 0x91}, "bad array"},
        // Entries cut short or holding values of the wrong kind.
        {Bytes{1, 0, 0, 0, 0, 3, 0, 0, 0, 0x91, 0x91, 0x00}, "bad id"},
        {Bytes{1, 0, 0, 0, 0, 4, 0, 0, 0, 0x91, 0x92, 0x00, 0x05}, "bad strid"},
        {Bytes{1, 0, 0, 0, 0, 4, 0, 0, 0, 0x91, 0x96, 0xC0}, "bad format"},
        {Bytes{1, 0, 0, 0, 0, 4, 0, 0, 0, 0x91, 0x96, 0x00, 0x05, 0x00, 0xC1}, "bad classid"},
        {Bytes{1, 0, 0, 0, 0, 4, 0, 0, 0, 0x91, 0x96, 0x00, 0x05, 0x00, 0x01, 0xCD, 0x01}, "bad offset"},
        {Bytes{1, 0, 0, 0, 0, 4, 0, 0, 0, 0x91, 0x96, 0x00, 0x05, 0x00, 0x01, 0x00, 0xCA, 0, 0, 0, 0}, "bad size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadError(c.bundle), c.message);
        Configs lenient;
        // Must be set before Load, since the same bundle would otherwise throw here as well.
        lenient.strict_loading_verification = false;
        EXPECT_FALSE(lenient.Load(c.bundle)) << c.message;
    }
    // Entries before a failure stay registered.
    Configs lenient;
    lenient.strict_loading_verification = false;
    EXPECT_FALSE(lenient.Load(MakeBundle({{0, 5, 0, LEVELS, 0, 1}, {0, 5, 0, LEVELS, 1, 1}}, {0x90, 0x90})));
    // Loading is not undone on failure: the first row with id 5 is kept and the second is refused.
    // A caller that ignores the false result works with a partial registry.
    EXPECT_EQ(lenient.Count(), 1);
}

TEST(Configs, SevenValueEntriesLoad) {
    auto g = Levels(1);
    Bytes payload = Serialize(*g);
    // The extra 99 sits in the first row, so the second row reads correctly only if the reader
    // skips it. Both rows share offset 0, which shows that payloads may overlap.
    Bytes b = MakeBundle({{0, 12, game::Hash::CRC32("@a"), LEVELS, 0, static_cast<int32_t>(payload.size()), {99}},
                          {0, 13, 0, LEVELS, 0, static_cast<int32_t>(payload.size())}},
                         payload);
    Configs c;
    ASSERT_TRUE(c.Load(b));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.stats_bin, 2);
    EXPECT_NE(c.Get<game::ConfGameLevels>("@a"), nullptr);
    EXPECT_NE(c.Get<game::ConfGameLevels>(13u), nullptr);
}

TEST(Configs, ResolvesOnceAndChecksTheClass) {
    game::BundleWriter w;
    w.Add({ConfEntry::FMT_LZ4, Configs::ID("@game_levels"), "@game_levels", Levels(4)});
    // Id 5 is deliberately not the hash of the name: ValidID below must return the table's id, and
    // string lookups must go through the stored string id.
    w.Add({ConfEntry::FMT_BIN, 5, "@game_buffs", std::make_shared<game::ConfGameBuffs>()});
    Configs c;
    ASSERT_TRUE(c.Load(w.Build()));
    EXPECT_EQ(c.stats_lz4, 1);
    // Loading decodes nothing; the first Get does, and the second returns the same pointer without
    // raising the count.
    EXPECT_EQ(c.Resolved(), 0);
    auto a = c.Get<game::ConfGameLevels>("@game_levels");
    auto b = c.Get<game::ConfGameLevels>(Configs::ID("@game_levels"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(c.Resolved(), 1);
    EXPECT_EQ(a->original, (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(a->strid, "@game_levels");

    // Find answers null both for a wrong class and for an unknown key, where Get throws and quotes
    // the key in the form the caller used.
    EXPECT_EQ(c.Find<game::ConfGameBuffs>("@game_levels"), nullptr);
    EXPECT_EQ(c.Find<game::ConfGameLevels>("@missing"), nullptr);
    auto invalid = [&](auto f) {
        try {
            f();
        } catch (const engine::Exception& e) {
            return std::string(e.what());
        }
        // Reached only if nothing was thrown, which then fails the comparison with the expected
        // message.
        return std::string();
    };
    EXPECT_EQ(invalid([&] { c.Get<game::ConfGameBuffs>("@game_levels"); }), "Invalid config: @game_levels");
    EXPECT_EQ(invalid([&] { c.Get<game::ConfBase>(77u); }), "Invalid config: 77");
    EXPECT_EQ(invalid([&] { c.ValidID("@nope"); }), "Invalid config: @nope");
    EXPECT_EQ(c.ValidID("@game_buffs"), 5u);
    EXPECT_EQ(c.StrID(5), "@game_buffs");
    // The flag asks for the exact class. A buffs entry counts as a ConfBase without it, but not
    // with it.
    EXPECT_TRUE(c.EntryExists<game::ConfBase>(5, false));
    EXPECT_FALSE(c.EntryExists<game::ConfBase>(5, true));
    EXPECT_TRUE(c.EntryExists<game::ConfGameBuffs>(5, true));
    EXPECT_EQ(c.TypeOf(5)->name, std::string("ConfGameBuffs"));
    EXPECT_EQ(c.GetList(), (std::vector<std::string>{"@game_levels", "@game_buffs"}));
}

// The payload carries 1111 and the table 42. The table has to win, or the object would report an
// id under which it can't be found.
TEST(Configs, TableIdOverridesThePayloadId) {
    game::ConfSkin skin;
    skin.id = 1111;
    skin.path = "Skins/Carts/Red";
    Bytes payload = Serialize(skin);
    Configs c;
    ASSERT_TRUE(c.Load(MakeBundle({{0, 42, 0, game::ConfSkin::META_CLASS_ID, 0, static_cast<int32_t>(payload.size())}}, payload)));
    auto s = c.Get<game::ConfSkin>(42u);
    EXPECT_EQ(s->id, 42u);
    EXPECT_EQ(s->path, "Skins/Carts/Red");
}

TEST(Configs, Lz4PrefixIsOnlyAHint) {
    auto g = Levels(10);
    g->levels.resize(300);
    Bytes body = Serialize(*g);
    Bytes packed = game::BundleWriter::CompressLz4(body);
    // The first four bytes of a packed payload hold the unpacked size. Tried are the true size,
    // one too large, zero, one too small and the largest possible value. Decoding must recover
    // from a low value and must not fail on a huge one.
    for (uint32_t prefix : {static_cast<uint32_t>(body.size()), static_cast<uint32_t>(body.size()) + 5000, 0u, 7u, 0xFFFFFFFFu}) {
        Bytes payload = packed;
        for (int i = 0; i < 4; ++i) payload[static_cast<size_t>(i)] = static_cast<uint8_t>(prefix >> (8 * i));
        Configs c;
        ASSERT_TRUE(c.Load(MakeBundle({{1, 9, 0, LEVELS, 0, static_cast<int32_t>(payload.size())}}, payload)));
        auto r = c.Get<game::ConfGameLevels>(9u);
        EXPECT_EQ(r->levels.size(), 300u) << prefix;
        // Serializing again and comparing lengths catches a body cut off after the levels were
        // counted.
        EXPECT_EQ(Serialize(*r).size(), body.size());
    }
    // An empty input still makes a block that decodes to nothing.
    Bytes empty = game::BundleWriter::CompressLz4({});
    // Four bytes of prefix plus at least one of block. LZ4 returns the number of bytes written and
    // a negative number on error, so 0 means a valid, empty result.
    ASSERT_GE(empty.size(), 5u);
    char out[4];
    EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(empty.data() + 4), out, static_cast<int>(empty.size() - 4), 4), 0);

    // A corrupt block fails as cut-short input.
    Bytes broken = packed;
    broken.resize(broken.size() / 2);
    Configs c;
    // Load still succeeds because it does not look inside payloads; the damage surfaces on the
    // first lookup.
    ASSERT_TRUE(c.Load(MakeBundle({{1, 9, 0, LEVELS, 0, static_cast<int32_t>(broken.size())}}, broken)));
    EXPECT_EQ(ResolveError(c, 9), "Bad config read 9 FAIL_READ");
}

TEST(Configs, BadPayloads) {
    Quiet q;
    game::ConfBase base; // two values; ConfGameLevels needs six
    Bytes small = Serialize(base);
    game::DataGame state;
    Bytes notConf = Serialize(state);
    Bytes data = small;
    data.insert(data.end(), notConf.begin(), notConf.end());
    // Rows 12 to 17 each break in a different way that the table checks let through. Row 16 starts
    // at small.size() because its payload is appended after the small one.
    Bytes b = MakeBundle({{0, 12, 0, LEVELS, 0, static_cast<int32_t>(small.size())},
                          {0, 13, 0, LEVELS, 0, 1000},
                          {3, 14, 0, LEVELS, 0, 2},
                          {0, 15, 0, 12345, 0, 2},
                          {0, 16, 0, game::DataGame::META_CLASS_ID, static_cast<uint32_t>(small.size()), static_cast<int32_t>(notConf.size())},
                          {0, 17, 0, LEVELS, 0, -4}},
                         data);
    Configs c;
    ASSERT_TRUE(c.Load(b));
    // The one row counted here is the one with format 3: it passes the table check and is tallied
    // with the LZ4 rows, yet is refused when resolved.
    EXPECT_EQ(c.stats_lz4, 1);
    EXPECT_EQ(ResolveError(c, 12), "Bad config read 12 DATA_MISSING");
    EXPECT_EQ(ResolveError(c, 13), "Bad config read 13 FAIL_READ"); // payload runs past the end
    EXPECT_EQ(ResolveError(c, 14), "Unknown entry format: 3");
    EXPECT_EQ(ResolveError(c, 15), "Bad config class 12345 for 15"); // no class for the id
    EXPECT_EQ(ResolveError(c, 16), "Bad config cast 16");
    EXPECT_EQ(ResolveError(c, 17), "Bad config read 17 FAIL_READ");
    // A failed decode is not cached or counted.
    EXPECT_EQ(c.Resolved(), 0);

    // Looked up by its string id, a damaged entry's error says which one it is.
    Configs named;
    ASSERT_TRUE(named.Load(MakeBundle({{0, 12, game::Hash::CRC32("@game_levels"), LEVELS, 0, static_cast<int32_t>(small.size())}}, small)));
    try {
        named.Get<game::ConfGameLevels>("@game_levels");
        // Without this, a Get that did not throw would let the test pass.
        ADD_FAILURE() << "a damaged entry decoded";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Bad config read 12 DATA_MISSING (@game_levels)");
    }

    // The flag is read at lookup time too, so it can be changed after loading. Read failures then
    // give null, but a payload that is not a config still throws.
    c.strict_loading_verification = false;
    EXPECT_EQ(c.Find<game::ConfBase>(12u), nullptr);
    EXPECT_EQ(c.Find<game::ConfBase>(13u), nullptr);
    EXPECT_EQ(ResolveError(c, 16), "Bad config cast 16"); // in either mode
}

TEST(Configs, FileReferencesStayInsideTheStore) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("trolleon_configs_" + std::to_string(::getpid()));
    fs::create_directories(root / "ext_config");
    auto g = Levels(20);
    Bytes body = Serialize(*g);
    std::ofstream(root / "ext_config/levels.bytes", std::ios::binary).write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    // The file outside the store holds the same valid payload, so following the path would decode
    // without error. Only the path check can produce the refusals expected below.
    std::ofstream(root.parent_path() / "outside.bytes", std::ios::binary).write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    std::string oldRoot = game::ConfigResources::Root();
    game::ConfigResources::SetRoot(root.string());

    std::vector<std::string> paths = {"ext_config/levels.bytes", "../outside.bytes", "/etc/hostname", "ext_config/../../outside.bytes",
                                      "ext_config/missing.bytes"};
    Bytes data;
    std::vector<Row> rows;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The offset is taken before the path is appended. The first path has 23 bytes, so the
        // second starts at 23 and, being 16 bytes long, puts the third at 39.
        rows.push_back({2, static_cast<uint32_t>(30 + i), 0, LEVELS, static_cast<uint32_t>(data.size()), static_cast<int32_t>(paths[i].size())});
        data.insert(data.end(), paths[i].begin(), paths[i].end());
    }
    Configs c;
    ASSERT_TRUE(c.Load(MakeBundle(rows, data)));
    // Format 2 rows, whose payload is a path and not data, are counted with the binary ones.
    EXPECT_EQ(c.stats_bin, 5);
    EXPECT_EQ(c.Get<game::ConfGameLevels>(30u)->original, (std::vector<uint32_t>{20, 21}));
    EXPECT_EQ(ResolveError(c, 31), "Config file reference leaves the resources: ../outside.bytes");
    EXPECT_EQ(ResolveError(c, 32), "Config file reference leaves the resources: /etc/hostname");
    EXPECT_EQ(ResolveError(c, 33), "Config file reference leaves the resources: ext_config/../../outside.bytes");
    // A path that stays inside the store but has no file is a read failure, not an escape.
    EXPECT_EQ(ResolveError(c, 34), "Bad config read 34 FAIL_READ");
    c.strict_loading_verification = false;
    EXPECT_EQ(c.Find<game::ConfBase>(31u), nullptr);

    game::ConfigResources::SetRoot(oldRoot);
    fs::remove_all(root);
    fs::remove(root.parent_path() / "outside.bytes");
}

TEST(Configs, ReleaseDecodesAgain) {
    game::BundleWriter w;
    w.Add({ConfEntry::FMT_BIN, 5, "@a", Levels(1)});
    w.Add({ConfEntry::FMT_BIN, 6, "@b", Levels(2)});
    Configs c;
    ASSERT_TRUE(c.Load(w.Build()));
    auto a = c.Get<game::ConfGameLevels>(5u);
    auto b = c.Get<game::ConfGameLevels>(6u);
    // Drops the registry's reference only. The test still holds the object, so its address can't
    // be reused and the inequality below really proves a new decode.
    c.Release(a);
    EXPECT_EQ(c.Resolved(), 1);
    EXPECT_EQ(c.FindEntry(5)->status, ConfEntry::ST_UNRESOLVED);
    auto a2 = c.Get<game::ConfGameLevels>(5u);
    EXPECT_NE(a2, a);
    EXPECT_EQ(a2->original, a->original);

    c.MarkReleased(b);
    EXPECT_EQ(c.FindEntry(6)->status, ConfEntry::ST_MARK_RELEASED);
    // Fetching a marked entry does not clear the mark: the purge that follows still drops it,
    // leaving just the entry with id 5 resolved.
    EXPECT_EQ(c.Get<game::ConfGameLevels>(6u), b); // still cached until purged
    c.PurgeMarkedToRelease();
    EXPECT_EQ(c.Resolved(), 1);
    EXPECT_NE(c.Get<game::ConfGameLevels>(6u), b);
    // Null is accepted and changes nothing; both entries are resolved again by now.
    c.Release(nullptr);
    EXPECT_EQ(c.Resolved(), 2);

    game::ConfEntry replacement = *c.FindEntry(5);
    // The copied entry shares the cached object, so it is cleared together with the status.
    // Replacing a resolved entry with it takes the resolved count from 2 to 1.
    replacement._conf.reset();
    replacement.status = ConfEntry::ST_UNRESOLVED;
    EXPECT_TRUE(c.Replace(5, replacement));
    EXPECT_FALSE(c.Replace(99, replacement));
    EXPECT_EQ(c.Resolved(), 1);

    // Loading again through the extension empties the registry first.
    EXPECT_TRUE(game::ConfigsExtensions::Load(c, std::make_shared<engine::MemoryStream>(w.Build(), false)));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Resolved(), 0);
}

TEST(Configs, ForeachWalksSubclassesInTableOrder) {
    game::BundleWriter w;
    auto skin = std::make_shared<game::ConfSkin>();
    auto coin = std::make_shared<game::ConfConsumable>();
    w.Add({ConfEntry::FMT_BIN, 1, "@skin", skin});
    w.Add({ConfEntry::FMT_BIN, 2, "@levels", Levels(1)});
    w.Add({ConfEntry::FMT_LZ4, 3, "@coin", coin});
    Configs c;
    ASSERT_TRUE(c.Load(w.Build()));
    std::vector<uint32_t> seen;
    // The levels entry with id 2 is not an inventory item and is passed over, while both
    // subclasses are seen.
    c.Foreach<game::ConfInventoryItem>([&](std::shared_ptr<game::ConfInventoryItem> i) { seen.push_back(i->id); });
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3}));
    seen.clear();
    // A callback that returns bool can end the walk. Entry 1 returns true, entry 2 is recorded and
    // returns false, and entry 3 is not reached.
    c.Foreach<game::ConfBase>([&](std::shared_ptr<game::ConfBase> i) {
        seen.push_back(i->id);
        return i->id < 2;
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
    int rows = 0;
    c.Foreach([&](ConfEntry& e) { rows += e.status == ConfEntry::ST_RESOLVED; });
    // The first walk resolved entries 1 and 3, and entry 2 was resolved by the second walk at the
    // latest.
    EXPECT_EQ(rows, 3);
}

TEST(Configs, IdsAndHashes) {
    // The low 28 bits of the CRC-32 of "<id without @>.conf.js", worked out
    // once with another CRC-32 implementation; shipped bundles carry these.
    EXPECT_EQ(Configs::ID("@game_levels"), 84305251u);
    EXPECT_EQ(Configs::ID("@time_rewards/daily_reward"), 238185153u);
    EXPECT_EQ(game::Hash::CRC32("123456789"), 0xCBF43926u); // the standard check value
    EXPECT_EQ(game::Hash::CRC28("ConfBase"), 176178415u);
    // The shorter hashes are the low bits of the same CRC: 176178415 - 168 * 1048576 = 17647.
    EXPECT_EQ(game::Hash::CRC20("ConfBase"), 17647u);
    // The counter is shared by the process and other code may have advanced it, so the test fixes
    // a lower bound and the step of one, not a value.
    uint32_t first = Configs::GenId();
    EXPECT_GE(first, Configs::MIN_GEN_ID);
    EXPECT_EQ(Configs::GenId(), first + 1);

    namespace fs = std::filesystem;
    fs::path f = fs::temp_directory_path() / ("trolleon_crc_" + std::to_string(::getpid()));
    std::ofstream(f) << "123456789";
    Quiet q;
    EXPECT_TRUE(game::Hash::CheckFileCRC32(f.string(), 0xCBF43926u));
    EXPECT_FALSE(game::Hash::CheckFileCRC32(f.string(), 1));
    // The log shows the computed value first, in decimal (3421780262 is 0xCBF43926), then the
    // expected one.
    EXPECT_NE(q.lines.back().find("File CRC32 error: " + f.string() + " 3421780262 VS 1"), std::string::npos);
    // The CRC-32 of empty input is 0, so expecting 0 here proves that a missing file is not taken
    // for an empty one.
    EXPECT_FALSE(game::Hash::CheckFileCRC32(f.string() + ".missing", 0));
    fs::remove(f);
}
