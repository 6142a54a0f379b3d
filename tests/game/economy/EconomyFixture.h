/*
 * Gives the economy tests a known world: builders for level and buff settings, and a fixture that
 * fills a configuration registry. The fixture writes its entries into a bundle, loads the bundle
 * back and publishes the registry through ConfigsLocator, so the models read it through the same
 * loading code as real data. It does not load GameSettings, so a test that needs levels or buffs
 * calls GameSettings::Load with the builders' results before it touches progress or buffs.
 */
#pragma once
// Level settings and a small configuration registry for the economy models.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "game/autogen/AllStructures.h"
#include "game/config/BundleWriter.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/Save.h"
#include "game/level/GameSettings.h"
#include "game/level/SequenceBuilder.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

// Builds the level table from (id, type) pairs. defaults lists level ids in playing order, which
// need not be the order of the table, while a pattern names types and leaves the choice of a
// matching level to the sequence code. Without patterns given, there is one pattern of a single
// common level.
inline std::shared_ptr<game::ConfGameLevels> MakeLevels(
    std::initializer_list<std::pair<uint32_t, game::EnumLevelType>> levels, std::vector<uint32_t> defaults,
    std::vector<std::vector<game::EnumLevelType>> patterns = {{game::EnumLevelType::COMMON}}) {
    auto c = std::make_shared<game::ConfGameLevels>();
    for (auto& [id, type] : levels) {
        game::ConfLevelData d;
        d.levelID = id;
        d.levelType = type;
        c->levels.push_back(d);
    }
    c->original = std::move(defaults);
    for (auto& p : patterns) {
        game::ConfLevelsPattern lp;
        lp.sequence = p;
        c->customPatterns.push_back(lp);
    }
    return c;
}

// Makes one progression entry for each price, in the order given. The value is a tenth of the
// price, so {10, 20} gives the values 1 and 2, and entries can be told apart by either.
inline std::shared_ptr<game::ConfGameBuffs> MakeBuffs(std::initializer_list<std::pair<game::EnumBuffType, std::vector<uint32_t>>> buffs) {
    auto c = std::make_shared<game::ConfGameBuffs>();
    for (auto& [type, prices] : buffs) {
        game::ConfBuff b;
        b.buffType = type;
        b.view.title = "Buff";
        for (uint32_t p : prices) {
            game::ConfBuffLevel l;
            l.price = p;
            l.value = static_cast<float>(p) / 10.f;
            b.progression.levels.push_back(l);
        }
        c->buffs.push_back(b);
    }
    return c;
}

// The items are chosen for their slots: SKIN_A and SKIN_B share Slot2, so wearing one displaces
// the other; HAT has a slot of its own; PLAIN has none and cannot be worn.
class EconomyTest : public EngineTest {
protected:
    static constexpr uint32_t SKIN_A = 1001, SKIN_B = 1002, HAT = 1003, PLAIN = 1004, SHOP = 2001;

    void SetUp() override {
        EngineTest::SetUp();
        game::BundleWriter w;
        // Consumables are registered under the ids in EnumHelper, because the inventory looks up
        // coins and keys by those ids.
        auto consumable = [&](uint32_t id, game::EnumConsumable type) {
            auto c = std::make_shared<game::ConfConsumable>();
            c->id = id;
            c->type = type;
            c->itemType = game::EnumItemType::CONSUMABLE;
            c->slotType = game::EnumSlotType::NONE;
            w.Add({game::ConfEntry::FMT_BIN, id, "", c, ""});
        };
        auto item = [&](uint32_t id, game::EnumSlotType slot) {
            auto c = std::make_shared<game::ConfSkin>();
            c->id = id;
            c->slotType = slot;
            w.Add({game::ConfEntry::FMT_BIN, id, "", c, ""});
        };
        consumable(game::EnumHelper::COIN_ID, game::EnumConsumable::COIN);
        consumable(game::EnumHelper::KEY_ID, game::EnumConsumable::KEY);
        item(SKIN_A, game::EnumSlotType::Slot2);
        item(SKIN_B, game::EnumSlotType::Slot2);
        item(HAT, game::EnumSlotType::Slot3);
        item(PLAIN, game::EnumSlotType::NONE);
        auto offer = [](uint32_t id, uint32_t price, uint32_t amount) {
            auto o = std::make_shared<game::ConfBaseShopItem>();
            o->price = price;
            o->itemAmount.protoId = id;
            o->itemAmount.amount = amount;
            return o;
        };
        auto shop = std::make_shared<game::ConfBaseShop>();
        shop->id = SHOP;
        shop->shopType = game::EnumShopType::SKIN;
        // The key offer sells three for 30; the other offers sell one piece each.
        shop->confItems = {offer(SKIN_A, 100, 1), offer(HAT, 50, 1), offer(PLAIN, 10, 1), offer(game::EnumHelper::KEY_ID, 30, 3)};
        w.Add({game::ConfEntry::FMT_BIN, SHOP, "", shop, ""});
        auto market = std::make_shared<game::ConfBaseMarket>();
        market->needPurchaseConfirmation = true;
        game::ConfBaseMarketSection sec;
        sec.previewPath = "UI/Tabs/Skins";
        sec.shopProto = SHOP;
        market->sections.push_back(sec);
        // Entries found by name take their id from Configs::ID of that name, so the id and the
        // string must be kept the same in both places.
        w.Add({game::ConfEntry::FMT_BIN, game::Configs::ID("@test/market"), "@test/market", market, ""});
        auto broken = std::make_shared<game::ConfBaseMarket>();
        // push_back stored a copy of the section, so changing it here leaves the working market
        // pointing at SHOP.
        sec.shopProto = SKIN_A; // not a shop
        broken->sections.push_back(sec);
        w.Add({game::ConfEntry::FMT_BIN, game::Configs::ID("@test/broken_market"), "@test/broken_market", broken, ""});
        auto rewards = std::make_shared<game::ConfLevelItemRewards>();
        rewards->minProgressPerLevel = 15.f;
        rewards->maxProgressPerLevel = 25.f;
        for (uint32_t id : {SKIN_A, SKIN_B}) {
            game::ConfLevelRewardItem ri;
            ri.item = offer(id, 0, 1);
            rewards->items.push_back(ri);
        }
        w.Add({game::ConfEntry::FMT_BIN, game::Configs::ID("@test/rewards"), "@test/rewards", rewards, ""});
        auto bytes = w.Build();
        // If loading fails, the assertion leaves SetUp and gtest skips the test body, so no test
        // runs against an empty registry.
        ASSERT_TRUE(_configs.Load(bytes));
        game::ConfigsLocator::Set(&_configs);
        game::Save::Reset();
        // A fixed seed makes the sequences built from patterns repeat from run to run.
        game::SequenceBuilder::Seed(1);
    }
    void TearDown() override {
        // The locator holds a bare pointer to _configs, so it is cleared before the fixture and
        // its member are destroyed. Settings and save are reset as well, since both are static and
        // would leak into the next test.
        game::ConfigsLocator::Set(nullptr);
        game::GameSettings::Reset();
        game::Save::Reset();
        EngineTest::TearDown();
    }
    game::Configs _configs;
};

} // namespace testing_support
