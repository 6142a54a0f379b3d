/*
 * Plays the saved models, progress, inventory and buffs, through their rules and through save and
 * load. Each is reached through the static Save, and a DataGame carries its state from Save to
 * Load. Tests call Save::Reset between the two, so that values left in memory cannot make a round
 * trip look right. In the comments c is the number of completed levels, T the number of tutorial
 * levels and D the length of the default sequence. The last test watches PersistentChanges to see
 * which calls ask for the save to be written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/economy/EconomyFixture.h"

using namespace game;
using testing_support::MakeBuffs;
using testing_support::MakeLevels;
using L = EnumLevelType;

class ProgressTest : public testing_support::EconomyTest {
protected:
    PlayerProgress& P() { return Save::Progress(); }
    // Loads an empty save. GameSettings must be loaded first, because the starting level is taken
    // from its level table.
    void NewGame() {
        DataGame fresh;
        P().Load(fresh);
    }
};

TEST_F(ProgressTest, TutorialThenDefaultThenPatterns) {
    // T = 1, default of three levels, one pattern of two bosses.
    GameSettings::Load(MakeLevels({{1, L::TUTORIAL}, {11, L::COMMON}, {12, L::COMMON}, {13, L::COMMON}, {31, L::BOSS}},
                                  {11, 12, 13}, {{L::BOSS, L::BOSS}}),
                       MakeBuffs({}));
    NewGame();
    EXPECT_EQ(P().LevelId(), 1u);
    EXPECT_FALSE(P().TutorialIsOver());
    int tutorialEvents = 0;
    // The handler captures a local counter; the count is checked again at the end to show that
    // later wins do not raise the event a second time.
    P().TutorialComplete.Add([&] { ++tutorialEvents; });
    P().IncLevel(); // c = 1 = T: tutorial just finished
    EXPECT_EQ(tutorialEvents, 1);
    // The event and the flag differ by one win: the event has fired at c = 1, but TutorialIsOver
    // turns true at c = 2.
    EXPECT_FALSE(P().TutorialIsOver());
    EXPECT_EQ(P().LevelId(), 11u);
    P().IncLevel(); // c = 2
    EXPECT_TRUE(P().TutorialIsOver());
    // In the default phase the position is c - T, here 2 - 1 = 1, which is level 12 in {11, 12,
    // 13}.
    EXPECT_EQ(P().GetPositionInSequence(), 1u);
    EXPECT_EQ(P().LevelId(), 12u);
    // c = 3: the position reached the sequence's last index, so the first
    // pattern sequence takes over already (the last default level is not played).
    P().IncLevel();
    // Level 31 is the one boss in the table, so both places of the pattern must hold it whatever
    // the random choice was.
    EXPECT_EQ(P().Sequence(), (std::vector<uint32_t>{31, 31}));
    EXPECT_EQ(P().LevelId(), 31u);
    P().IncLevel(); // c = 4 = D + T: pattern phase, stored positions
    EXPECT_FALSE(P().SequenceMustBeDefault());
    EXPECT_EQ(P().PositionInSequence(), 1);
    EXPECT_EQ(P().LevelId(), 31u);
    EXPECT_EQ(tutorialEvents, 1);

    // Saved and loaded again, the pattern phase keeps its stored position.
    DataGame d;
    P().Save(d);
    EXPECT_EQ(d.progress.completed, 4u);
    // From here on, the stored position can come only from d.
    Save::Reset();
    P().Load(d);
    EXPECT_EQ(P().PositionInSequence(), 1);
    EXPECT_EQ(P().CompletedLevels(), 4);
}

TEST_F(ProgressTest, EveryTutorialLevelIsPlayedOnceInItsOrder) {
    GameSettings::Load(MakeLevels({{1, L::TUTORIAL}, {2, L::TUTORIAL}, {3, L::TUTORIAL}, {11, L::COMMON}, {12, L::COMMON},
                                   {13, L::COMMON}},
                                  {11, 12, 13}, {{L::COMMON}}),
                       MakeBuffs({}));
    NewGame();
    std::vector<uint32_t> played;
    // Levels are read at c = 0 to 4. At c = 5 the position would be 5 - 3 = 2, the last default
    // index, where a pattern takes over; five rounds therefore keep to the fixed order.
    for (int i = 0; i < 5; ++i) {
        played.push_back(P().LevelId());
        P().IncLevel();
    }
    EXPECT_EQ(played, (std::vector<uint32_t>{1, 2, 3, 11, 12}));
    // A save taken in the middle of the tutorial comes back at the same level.
    Save::Reset();
    NewGame();
    // One win in a tutorial of three gives c = 1, so play must resume at the second tutorial
    // level.
    P().IncLevel();
    DataGame d;
    P().Save(d);
    Save::Reset();
    P().Load(d);
    EXPECT_EQ(P().LevelId(), 2u);
}

TEST_F(ProgressTest, AGameSavedAfterAnyWinResumesAtTheLevelPlayWouldGoOnWith) {
    // Three tutorial levels: saved right after the last of them (c = T) the
    // game used to come back with the tutorial again.
    GameSettings::Load(MakeLevels({{1, L::TUTORIAL}, {2, L::TUTORIAL}, {3, L::TUTORIAL}, {11, L::COMMON}, {12, L::COMMON},
                                   {13, L::COMMON}, {14, L::COMMON}},
                                  {11, 12, 13, 14}, {{L::COMMON}}),
                       MakeBuffs({}));
    // With T = 3 and four default levels, these counts lead to levels 1, 2, 3, 11, 12 and 13. Five
    // wins give position 2, still before the last index, so no random pattern enters the
    // comparison.
    for (int wins = 0; wins <= 5; ++wins) { // through the tutorial and the default sequence
        Save::Reset();
        NewGame();
        for (int i = 0; i < wins; ++i) P().IncLevel();
        // Read before saving, so the loaded game is compared with what the running one would have
        // played next.
        const uint32_t next = P().LevelId();
        DataGame d;
        P().Save(d);
        Save::Reset();
        P().Load(d);
        EXPECT_EQ(P().LevelId(), next) << "after " << wins << " wins";
        EXPECT_EQ(P().CompletedLevels(), wins);
    }
    // The loop compares the level before and after loading and would pass if both were wrong in
    // the same way; here c = T is tied to a fixed level.
    Save::Reset();
    NewGame();
    for (int i = 0; i < 3; ++i) P().IncLevel();
    DataGame d;
    P().Save(d);
    Save::Reset();
    P().Load(d);
    EXPECT_EQ(P().LevelId(), 11u) << "the first level after the tutorial";
}

TEST_F(ProgressTest, APositionPastTheSequenceLoadsANewPatternAndNoTutorialStartsAtDefault) {
    // No tutorial level means T = 0, so the tutorial counts as over from the start. The default
    // order is the reverse of the table, which shows that play follows the former and begins with
    // 12.
    GameSettings::Load(MakeLevels({{11, L::COMMON}, {12, L::COMMON}}, {12, 11}, {{L::COMMON}}), MakeBuffs({}));
    NewGame();
    EXPECT_TRUE(P().TutorialIsOver());
    EXPECT_EQ(P().LevelId(), 12u);
    DataGame d;
    // c = 5 is past D + T = 2, so the stored position is used. It is 2 while the sequence ends at
    // index 1, so Load must build a new sequence from the pattern and start it at 0.
    d.progress.completed = 5;
    d.progress.sequence = {11, 12};
    d.progress.position = 2;
    d.progress.levelReward.itemId = 7;
    d.progress.levelReward.progress = 40.f;
    P().Load(d);
    EXPECT_EQ(P().PositionInSequence(), 0);
    // The pattern allows either common level, so its length is checked and not the id.
    EXPECT_EQ(P().Sequence().size(), 1u);
    // The reward is restored on its own, even though the stored sequence was thrown away.
    EXPECT_EQ(P().GetLevelReward().ItemId(), 7u);
    EXPECT_FLOAT_EQ(P().GetLevelReward().Progress(), 40.f);
}

class InventoryTest : public testing_support::EconomyTest {
protected:
    Inventory& I() { return Save::Inventory(); }
};

TEST_F(InventoryTest, ConsumablesNeverGoBelowZero) {
    EXPECT_EQ(I().AddConsumableItem(EnumConsumable::KEY, 5), 5u);
    ASSERT_EQ(I().Purchased().size(), 1u);
    EXPECT_EQ(I().Purchased()[0]->ID(), EnumHelper::KEY_ID);
    // A second gain of the same consumable adds to the entry already there; the list does not
    // grow.
    EXPECT_EQ(I().AddConsumableItem(EnumConsumable::KEY, 5), 10u);
    EXPECT_EQ(I().Purchased().size(), 1u);
    I().AddConsumableItem(EnumConsumable::COIN, 30);
    // Amounts are unsigned: 30 - 50 would wrap to 4294967276, so taking too much has to stop at 0.
    EXPECT_EQ(I().RemoveConsumableItem(EnumConsumable::COIN, 50), 0u);
    I().AddConsumableItem(EnumConsumable::COIN, 30);
    EXPECT_EQ(I().RemoveConsumableItem(EnumConsumable::COIN, 30), 0u);
    I().AddConsumableItem(EnumConsumable::COIN, 30);
    EXPECT_EQ(I().RemoveConsumableItem(EnumConsumable::COIN, 12), 18u);
    EXPECT_TRUE(I().IsPurchasedItem(EnumHelper::COIN_ID));
    try {
        // An id that the registry does not know is refused by an exception that names it.
        I().AddPurchaseItem(424242, 1);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid config: 424242");
    }
}

// A save holding 4294967290 coins that wins 61 used to wrap round to 55.
TEST_F(InventoryTest, AmountsStopAtTheLargestValueInsteadOfWrapping) {
    constexpr uint32_t MAX = 4294967295u;
    I().SetOrCreatePurchasedItem(EnumHelper::COIN_ID, 4294967290u);
    EXPECT_EQ(I().AddConsumableItem(EnumConsumable::COIN, 61), MAX);
    // Adding at the limit changes nothing, so the cap holds on repeated gains too.
    EXPECT_EQ(I().AddConsumableItem(EnumConsumable::COIN, 1), MAX);
    EXPECT_EQ(I().RemoveConsumableItem(EnumConsumable::COIN, 5), MAX - 5); // still spendable

    I().SetOrCreatePurchasedItem(EnumHelper::KEY_ID, MAX - 1);
    EXPECT_EQ(I().AddConsumableItem(EnumConsumable::KEY, 3), MAX);

    // Plain items go through another method than consumables and need the same cap: MAX - 2 plus
    // 10 stops at MAX.
    I().AddPurchaseItem(PLAIN, MAX - 2);
    I().AddPurchaseItem(PLAIN, 10);
    EXPECT_EQ(I().GetItemAmount(PLAIN), MAX);

    // Two entries of one id (possible in an edited save) sum without wrapping too.
    DataGame d;
    // Load keeps both entries, so the cap has to work in the sum as well. Twice MAX - 1 in 32 bits
    // would come out as MAX - 3.
    d.inventory.purchased = {DataItem(), DataItem()};
    for (DataItem& e : d.inventory.purchased) {
        e.protoId = HAT;
        e.amount = MAX - 1;
    }
    I().Load(d);
    EXPECT_EQ(I().GetItemAmount(HAT), MAX);
}

TEST_F(InventoryTest, EquipRespectsSlotsAndSaveRoundTrips) {
    I().AddPurchaseItem(SKIN_A, 1);
    I().AddPurchaseItem(SKIN_B, 1);
    I().AddPurchaseItem(HAT, 1);
    I().AddPurchaseItem(PLAIN, 1);
    I().TryEquipItem(PLAIN);
    EXPECT_TRUE(I().Equipped().empty()); // slot NONE is never worn
    I().TryEquipItem(SKIN_A);
    I().TryEquipItem(HAT);
    I().TryEquipItem(SKIN_B); // same slot as A: replaces it in its place
    // The assertion guards the two indexed reads below, which would run past the end if an item
    // were missing.
    ASSERT_EQ(I().Equipped().size(), 2u);
    // The new skin takes over index 0 from the old one instead of being added after the hat.
    EXPECT_EQ(I().Equipped()[0]->ID(), SKIN_B);
    EXPECT_EQ(I().Equipped()[1]->ID(), HAT);
    // An unknown, unowned id is ignored without an exception, unlike in AddPurchaseItem.
    I().TryEquipItem(9999); // not owned: nothing
    EXPECT_EQ(I().Equipped().size(), 2u);

    DataGame d;
    I().Save(d);
    Save::Reset();
    I().Load(d);
    EXPECT_TRUE(I().IsEquippedItem(SKIN_B));
    // After the round trip the replaced skin is still owned but not worn, so worn items are
    // restored from their own list.
    EXPECT_FALSE(I().IsEquippedItem(SKIN_A));
    EXPECT_EQ(I().GetItemAmount(HAT), 1u);
}

class BuffsTest : public testing_support::EconomyTest {};

TEST_F(BuffsTest, LevelsPricesAndUpgradeLimits) {
    // Three prices, so N = 3 in the checks that follow.
    GameSettings::Load(MakeLevels({{11, L::COMMON}}, {11}), MakeBuffs({{EnumBuffType::BUFF1, {10, 20, 30}}}));
    const Buff* b = GameSettings::Buffs().TryGet(EnumBuffType::BUFF1);
    ASSERT_NE(b, nullptr);
    // A buff type that the settings do not list gives null, so callers must check the result
    // before using it.
    EXPECT_EQ(GameSettings::Buffs().TryGet(EnumBuffType::BUFF2), nullptr);
    DataGame fresh;
    Save::Buffs().Load(fresh);
    EXPECT_EQ(b->GetCurrentLevel(), 0);
    // Levels count from 1 while entries count from 0: level 1 reads the price 10 and level 2 the
    // price 20. Asking for the current level plus one gives the price of the next upgrade.
    EXPECT_EQ(b->GetLevelInfo(b->GetCurrentLevel() + 1).price, 10u);
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    EXPECT_EQ(b->GetCurrentLevel(), 1);
    EXPECT_EQ(b->GetLevelInfo(b->GetCurrentLevel() + 1).price, 20u);
    EXPECT_TRUE(b->CanUpgrade());
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    // The limit is N - 1: upgrading is allowed at level 1 and refused at level 2, although there
    // are three entries.
    EXPECT_FALSE(b->CanUpgrade());
    EXPECT_EQ(b->GetLevelInfo(-1).price, 20u);
    EXPECT_EQ(b->GetLevelInfo(99).price, 20u); // above N-1: entry N-2
    // UpgradeLevel does not apply the limit of CanUpgrade. From level 2 the first call still goes
    // to 3, and the second one stays there.
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1);
    EXPECT_EQ(Save::Buffs().GetLevel(EnumBuffType::BUFF1), 3); // stays at N

    try {
        // The duplicate is found while the settings are being built, so a broken configuration
        // fails at load and not at the first lookup.
        BuffSettings dup(MakeBuffs({{EnumBuffType::BUFF2, {1}}, {EnumBuffType::BUFF2, {2}}}));
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The config contains a duplicate buff.");
    }
}

// Every change the player can make to a saved model asks for a save at the
// end of the frame; reading never does.
class SaveMarksTest : public testing_support::EconomyTest {};

TEST_F(SaveMarksTest, EveryChangeOfASavedModelMarksTheSaveAndReadsDoNot) {
    GameSettings::Load(MakeLevels({{1, L::TUTORIAL}, {11, L::COMMON}, {12, L::COMMON}}, {11, 12}),
                       MakeBuffs({{EnumBuffType::BUFF1, {10, 20, 30}}}));
    DataGame fresh;
    Save::Progress().Load(fresh);
    Save::Inventory().Load(fresh);
    Save::Buffs().Load(fresh);
    Inventory& inv = Save::Inventory();
    // The skin must be owned before the table runs, because equipping an item that is not owned
    // changes nothing and would leave no mark.
    inv.AddPurchaseItem(SKIN_A, 1);
    // The entries run in this order on the same models: coins are added before they are taken, and
    // the reward gets its item before its progress and its reset. Moving or removing one can turn
    // a later entry into a call that changes nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"coins added", [&] { inv.AddConsumableItem(EnumConsumable::COIN, 5); }},
        {"coins taken", [&] { inv.RemoveConsumableItem(EnumConsumable::COIN, 2); }},
        {"item bought", [&] { inv.AddPurchaseItem(SKIN_B, 1); }},
        {"amount set", [&] { inv.SetOrCreatePurchasedItem(HAT, 3); }},
        {"item equipped", [&] { inv.TryEquipItem(SKIN_A); }},
        {"level won", [&] { Save::Progress().IncLevel(); }},
        {"reward item", [&] { Save::Progress().GetLevelReward().SetItem(SKIN_B); }},
        {"reward progress", [&] { Save::Progress().GetLevelReward().SetProgress(30.f); }},
        {"reward reset", [&] { Save::Progress().GetLevelReward().ResetItemWithProgress(); }},
        {"buff upgraded", [&] { Save::Buffs().UpgradeLevel(EnumBuffType::BUFF1); }},
    };
    for (auto& [what, change] : changes) {
        // Take returns the mark and clears it. Clearing before each change makes sure that the
        // mark seen afterwards comes from that change alone.
        PersistentChanges::Take();
        change();
        EXPECT_TRUE(PersistentChanges::Take()) << what;
    }
    // Clears what the last change left, so that the single check at the end covers all the reads,
    // saves and loads below.
    PersistentChanges::Take();
    (void)inv.GetConsumableItemAmount(EnumConsumable::COIN);
    (void)inv.IsEquippedItem(SKIN_A);
    (void)Save::Progress().LevelId();
    (void)Save::Buffs().GetLevel(EnumBuffType::BUFF1);
    DataGame d;
    Save::Progress().Save(d);
    inv.Save(d);
    Save::Progress().Load(d);
    inv.Load(d);
    // Pending looks at the mark without clearing it.
    EXPECT_FALSE(PersistentChanges::Pending()) << "reads, saves and loads change nothing the file does not hold";
}
