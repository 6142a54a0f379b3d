// The shipped balance data and the packer, end to end: the bundle the build
// put in the resources store, and trolleon-tool run on small sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/autogen/AllStructures.h"
#include "game/config/ConfigResources.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsHelper.h"

namespace fs = std::filesystem;
using game::Configs;

namespace {
// A path that can't be opened gives an empty vector, not an error, so a missing bundle shows up as
// a failed header read in Load.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The code is the tool's exit status, or -1 when it could not be started or did not exit normally.
struct ToolRun {
    int code;
    std::string output;
};

// Runs the tool through the shell and waits for it. The arguments are pasted in as they stand, so
// they must already be fit for a shell. Standard error is merged into the output, which lets the
// tests look for error messages there.
ToolRun Tool(const std::string& args) {
    std::string cmd = std::string(TROLLEON_BINARY_DIR) + "/trolleon-tool " + args + " 2>&1";
    ToolRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Appends by count, so zero bytes in the output survive, and drains the pipe before pclose
    // waits, since a child blocked on a full pipe would not exit.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // pclose returns a wait status, not an exit code: exit code 1 has to be unpacked with
    // WEXITSTATUS, which is meaningful only after a normal exit.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const fs::path SHIPPED = fs::path(TROLLEON_TEST_RESOURCES) / game::ConfigResources::BUNDLE_FILE;
const fs::path FIXTURES = fs::path(TROLLEON_TEST_FIXTURES) / "config";

// A scratch directory that lives as long as the object. The process id and the test name keep
// parallel runs apart. It must be created inside a running test, because current_test_info() is
// null elsewhere.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("trolleon_pack_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};
} // namespace

TEST(ShippedBundle, EveryEntryResolvesByStringIdAndConfigId) {
    Configs c;
    ASSERT_TRUE(c.Load(ReadFile(SHIPPED)));
    ASSERT_GT(c.Count(), 20);
    // Both keys must lead back to the very object At returned, so this also fails when two entries
    // share a key or when a lookup decodes a second copy.
    for (int32_t i = 0; i < c.Count(); ++i) {
        auto conf = c.At(i);
        ASSERT_NE(conf, nullptr);
        EXPECT_EQ(c.Get<game::ConfBase>(conf->strid), conf);
        EXPECT_EQ(c.Get<game::ConfBase>(conf->id), conf);
    }
    auto levels = c.Get<game::ConfGameLevels>("@game_levels");
    EXPECT_EQ(levels->id, Configs::ID("@game_levels"));
    EXPECT_EQ(c.Get<game::ConfConsumable>(166039439u)->type, game::EnumConsumable::COIN);
    EXPECT_EQ(c.Get<game::ConfConsumable>(49554996u)->type, game::EnumConsumable::KEY);
}

TEST(ShippedBundle, BalanceDataIsComplete) {
    Configs c;
    ASSERT_TRUE(c.Load(ReadFile(SHIPPED)));
    auto levels = c.Get<game::ConfGameLevels>("@game_levels");
    // Indexing a missing type yields 0, so a level type absent from the data fails the comparisons
    // below with a readable count.
    std::map<game::EnumLevelType, int> count;
    std::map<uint32_t, game::EnumLevelType> byId;
    for (auto& l : levels->levels) {
        ++count[l.levelType];
        byId[l.levelID] = l.levelType;
    }
    EXPECT_EQ(count[game::EnumLevelType::TUTORIAL], 3);
    EXPECT_GE(count[game::EnumLevelType::COMMON], 20);
    EXPECT_EQ(count[game::EnumLevelType::BOSS], 7);
    EXPECT_EQ(count[game::EnumLevelType::REWARD], 4);
    EXPECT_GE(levels->original.size(), 8u);
    for (uint32_t id : levels->original) {
        // Stops the test on an unknown id, because byId[id] would otherwise insert a default level
        // type and the next check would judge that.
        ASSERT_TRUE(byId.contains(id)) << id;
        EXPECT_NE(byId[id], game::EnumLevelType::TUTORIAL);
    }
    EXPECT_FALSE(levels->originalPattern.sequence.empty());
    ASSERT_GE(levels->customPatterns.size(), 3u);
    // The union over the custom patterns must equal the set exactly: a type that none of them uses
    // fails, and so does a tutorial level in one of them.
    std::set<game::EnumLevelType> used;
    for (auto& p : levels->customPatterns) used.insert(p.sequence.begin(), p.sequence.end());
    EXPECT_EQ(used, (std::set<game::EnumLevelType>{game::EnumLevelType::COMMON, game::EnumLevelType::BOSS, game::EnumLevelType::REWARD}));

    auto buffs = c.Get<game::ConfGameBuffs>("@game_buffs");
    ASSERT_EQ(buffs->buffs.size(), 3u);
    for (auto& b : buffs->buffs) {
        auto& lv = b.progression.levels;
        EXPECT_GE(lv.size(), 5u);
        EXPECT_LE(lv.size(), 8u);
        // Neighbours may have equal prices: 10, 10, 20 passes and 10, 9 fails.
        EXPECT_TRUE(std::is_sorted(lv.begin(), lv.end(), [](auto& x, auto& y) { return x.price < y.price; }));
    }

    int skins = 0;
    c.Foreach<game::ConfSkin>([&](std::shared_ptr<game::ConfSkin> s) {
        ++skins;
        EXPECT_FALSE(s->path.empty());
    });
    EXPECT_GE(skins, 8);

    auto market = c.Get<game::ConfBaseMarket>("@market/market");
    std::set<game::EnumShopType> shopTypes;
    // Starts at the maximum so that a market without skin offers fails the upper bound below
    // instead of passing unnoticed.
    uint32_t cheapestSkin = UINT32_MAX;
    for (auto& sec : market->sections) {
        auto shop = c.Get<game::ConfBaseShop>(sec.shopProto);
        shopTypes.insert(shop->shopType);
        std::set<game::EnumGrade> grades;
        for (auto& offer : shop->confItems) {
            grades.insert(offer->grade);
            // Find gives null for an unknown id or a wrong class, so an offer must point at an
            // entry that is an inventory item.
            ASSERT_NE(c.Find<game::ConfInventoryItem>(offer->itemAmount.protoId), nullptr);
            if (shop->shopType == game::EnumShopType::SKIN) cheapestSkin = std::min(cheapestSkin, offer->price);
        }
        // Counts distinct grades, not offers: a shop may hold many offers, but they must span
        // exactly two grades.
        EXPECT_EQ(grades.size(), 2u) << "shop " << shop->strid;
    }
    EXPECT_EQ(shopTypes, (std::set<game::EnumShopType>{game::EnumShopType::SKIN, game::EnumShopType::CONSUMABLE}));
    // A level pays about its collected products in coins: a few levels buy the first skin.
    EXPECT_LE(cheapestSkin, 200u);

    EXPECT_EQ(c.Get<game::ConfDailyReward>("@time_rewards/daily_reward")->days.size(), 9u);
    EXPECT_GT(c.Get<game::ConfOfflineReward>("@time_rewards/offline_reward")->bonusPerHour, 0u);
    auto rewards = c.Get<game::ConfLevelItemRewards>("@level_rewards/items");
    EXPECT_FALSE(rewards->items.empty());
    // Strictly less, so equal limits fail too.
    EXPECT_LT(rewards->minProgressPerLevel, rewards->maxProgressPerLevel);
    int spawns = 0;
    c.Foreach<game::ConfLootSpawn>([&](std::shared_ptr<game::ConfLootSpawn> s) {
        ++spawns;
        for (uint32_t id : s->items) EXPECT_NE(c.Find<game::ConfLootItem>(id), nullptr);
    });
    EXPECT_GT(spawns, 0);
}

// Packs the fixture into a scratch store, then loads the result as the game would. The shop ends
// up in a file of its own, so the scratch directory serves both as the packer's root and as the
// resources root while the shop is decoded.
TEST(BundleTool, PackThenLoadEveryFormat) {
    TempDir tmp;
    fs::path out = tmp.path / "ext_config/configs/bundle.bytes";
    ToolRun pack = Tool("bundle pack " + (FIXTURES / "pack_ok").string() + " -o " + out.string() + " --root " + tmp.path.string());
    ASSERT_EQ(pack.code, 0) << pack.output;
    EXPECT_TRUE(fs::exists(tmp.path / "ext_config/refs/shop.bytes"));

    std::string oldRoot = game::ConfigResources::Root();
    // The root is shared by the whole process and is consulted when an entry is decoded, not when
    // the table is loaded. It therefore has to stay switched until the shop has been fetched, and
    // is put back before the checks that could end the test early.
    game::ConfigResources::SetRoot(tmp.path.string());
    Configs c;
    ASSERT_TRUE(c.Load(ReadFile(out)));
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.stats_lz4, 1);
    auto shop = c.Get<game::ConfBaseShop>("@shops/test");
    game::ConfigResources::SetRoot(oldRoot);
    ASSERT_EQ(shop->confItems.size(), 2u);
    // Offers keep their own class inside one list: the first must come back as the derived skin
    // offer, while the second must be exactly the base class, which a cast alone would not prove.
    auto skinOffer = std::dynamic_pointer_cast<game::ConfSkinShopItem>(shop->confItems[0]);
    ASSERT_NE(skinOffer, nullptr);
    EXPECT_EQ(skinOffer->grade, game::EnumGrade::LEGENDARY);
    EXPECT_EQ(skinOffer->itemAmount.protoId, Configs::ID("@skins/test"));
    EXPECT_EQ(shop->confItems[1]->CLASS_ID(), game::ConfBaseShopItem::STATIC_CLASS_ID);
    EXPECT_EQ(shop->confItems[1]->itemAmount.protoId, 166039439u);
    EXPECT_EQ(c.Get<game::ConfSkin>(Configs::ID("@skins/test"))->path, "Skins/Carts/Test");
    auto buffs = c.Get<game::ConfGameBuffs>("@game_buffs");
    ASSERT_EQ(buffs->buffs.size(), 1u);
    EXPECT_EQ(buffs->buffs[0].view.title, "buff"); // left out, so the default
    // 0.5 has an exact binary form, so plain equality is sound here.
    EXPECT_EQ(buffs->buffs[0].progression.levels[0].value, 0.5f);
}

TEST(BundleTool, DumpPrintsTheTableOrOneEntry) {
    ToolRun table = Tool("bundle dump " + SHIPPED.string());
    ASSERT_EQ(table.code, 0) << table.output;
    EXPECT_NE(table.output.find("ConfGameLevels"), std::string::npos);
    EXPECT_NE(table.output.find("@time_rewards/daily_reward"), std::string::npos);

    ToolRun levels = Tool("bundle dump " + SHIPPED.string() + " --strid @game_levels");
    ASSERT_EQ(levels.code, 0) << levels.output;
    // rfind with position 0 can match only at the very start, so a result of 0 means the output
    // begins with this text.
    EXPECT_EQ(levels.output.rfind("{\n  \"class\": \"ConfGameLevels\",\n  \"id\": " + std::to_string(Configs::ID("@game_levels")), 0), 0u)
        << levels.output;
    EXPECT_NE(levels.output.find("\"levelType\": \"TUTORIAL\""), std::string::npos);

    ToolRun shop = Tool("bundle dump " + SHIPPED.string() + " --id " + std::to_string(Configs::ID("@shops/skins")));
    ASSERT_EQ(shop.code, 0) << shop.output;
    EXPECT_NE(shop.output.find("\"class\": \"ConfSkinShopItem\""), std::string::npos);

    ToolRun missing = Tool("bundle dump " + SHIPPED.string() + " --strid @nothing");
    EXPECT_NE(missing.code, 0);
    // Compares the whole output, so the tool may print nothing besides this message on either
    // stream.
    EXPECT_EQ(missing.output, "Invalid config: @nothing\n");

    TempDir tmp;
    // The temporary stream is closed at the end of the statement, so the byte is on disk before
    // the tool reads it. With one byte the header ends right after the format, and the read error
    // comes before the format is judged.
    std::ofstream(tmp.path / "broken.bytes") << '\2';
    ToolRun broken = Tool("bundle dump " + (tmp.path / "broken.bytes").string());
    EXPECT_NE(broken.code, 0);
    EXPECT_NE(broken.output.find("Header read error: "), std::string::npos) << broken.output;
}

// A message gives the source file, the path to the value inside its JSON and the reason, as in
// /fields/items/0 for the first item. The match is on a part of the output because the directory
// in front depends on the build.
TEST(BundleTool, PackErrorsNameTheFileAndValue) {
    TempDir tmp;
    struct Case {
        const char* dir;
        std::string message;
    } cases[] = {
        {"pack_bad_field", "pack_bad_field/bad.json: /fields/colour: no such field"},
        {"pack_bad_ref", "pack_bad_ref/bad.json: /fields/items/0: unknown reference @loot/nothing"},
    };
    for (const Case& c : cases) {
        fs::path out = tmp.path / "out.bytes";
        ToolRun r = Tool("bundle pack " + (FIXTURES / c.dir).string() + " -o " + out.string());
        EXPECT_NE(r.code, 0) << c.dir;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // A failed pack must leave no bundle behind, or a later step could pick up a partial one.
        // This also keeps the second case honest, as both use the same output path.
        EXPECT_FALSE(fs::exists(out));
    }
}

// The helper keeps one registry for the process, loaded here while the root points at the test
// resources. The later GetConfigs calls run under the old root and must still see that data.
TEST(ShippedBundle, HelperLoadsItFromTheResourcesStore) {
    std::string oldRoot = game::ConfigResources::Root();
    game::ConfigResources::SetRoot(TROLLEON_TEST_RESOURCES);
    const auto& list = game::ConfigsHelper::GetConfigsList();
    game::ConfigResources::SetRoot(oldRoot);
    EXPECT_NE(std::find(list.begin(), list.end(), "@game_levels"), list.end());
    EXPECT_EQ(static_cast<int32_t>(list.size()), game::ConfigsHelper::GetConfigs().Count());
    // Building the list leaves nothing undecoded, so no later lookup depends on the root.
    EXPECT_EQ(game::ConfigsHelper::GetConfigs().Resolved(), game::ConfigsHelper::GetConfigs().Count());
}
