/*
 * Checks how level tables become sequences of level ids, which inputs are refused with an
 * exception, and when the stored player switches are reset. GameSettings::Load replaces the shared
 * tables that SequenceBuilder reads, so the sequence tests load a table first and load again to
 * change the conditions. The switch test needs no table and works through Prefs alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Prefs.h"
#include "tests/game/economy/EconomyFixture.h"

using namespace game;
using testing_support::MakeBuffs;
using testing_support::MakeLevels;
using L = EnumLevelType;

class LevelSettingsTest : public testing_support::EconomyTest {};

TEST_F(LevelSettingsTest, TutorialLengthAndDefaultWithTutorial) {
    // The default sequence is given as 12, 11 to show that its order is kept: the tutorial levels
    // 1 and 2 go in front, making 1, 2, 12, 11.
    GameSettings::Load(MakeLevels({{1, L::TUTORIAL}, {2, L::TUTORIAL}, {11, L::COMMON}, {12, L::COMMON}, {13, L::COMMON}},
                                  {12, 11}),
                       MakeBuffs({}));
    EXPECT_EQ(GameSettings::Levels().TutorialLenght(), 2);
    EXPECT_TRUE(GameSettings::Levels().HasTutorial());
    EXPECT_EQ(SequenceBuilder::BuildDefaultWithTutorial(), (std::vector<uint32_t>{1, 2, 12, 11}));
    // Comparing addresses shows that the stored sequence itself is returned, not a copy.
    EXPECT_EQ(&SequenceBuilder::BuildDefault(), &GameSettings::Levels().DefaultSequence());
    EXPECT_TRUE(LoggedContains("LevelSettings.Constructor: Uploaded successful 5", engine::LogLevel::Info));

    GameSettings::Load(MakeLevels({{11, L::COMMON}}, {11}), MakeBuffs({}));
    EXPECT_EQ(GameSettings::Levels().TutorialLenght(), 0);
    EXPECT_FALSE(GameSettings::Levels().HasTutorial());
    EXPECT_THROW(GameSettings::Levels().GetBy(nullptr), engine::ArgumentNullException);

    try {
        // Level 1 is a tutorial and also stands in the default sequence, so construction must
        // throw; reaching FAIL() means it did not.
        LevelSettings bad(MakeLevels({{1, L::TUTORIAL}, {11, L::COMMON}}, {11, 1}));
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Default sequence has tutorial level.");
    }
}

TEST_F(LevelSettingsTest, PatternsDrawWithoutRepeatUntilThePoolIsEmpty) {
    GameSettings::Load(MakeLevels({{21, L::COMMON}, {22, L::COMMON}, {31, L::BOSS}}, {21}), MakeBuffs({}));
    // The draw is random, so the rules are checked over twenty seeds.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        SequenceBuilder::Seed(seed);
        auto s = SequenceBuilder::BuildByPattern({L::COMMON, L::COMMON, L::COMMON, L::BOSS});
        ASSERT_EQ(s.size(), 4u);
        // Two common levels serve three common slots: the first two draws use up 21 and 22, then
        // the pool refills and the third may be either.
        EXPECT_NE(s[0], s[1]);
        EXPECT_TRUE(s[0] == 21 || s[0] == 22);
        EXPECT_TRUE(s[2] == 21 || s[2] == 22);
        EXPECT_EQ(s[3], 31u);
    }
    EXPECT_TRUE(SequenceBuilder::BuildByPattern({}).empty());
    // The table holds no reward level, so there is nothing to draw from.
    EXPECT_THROW(SequenceBuilder::BuildByPattern({L::REWARD}), engine::ArgumentOutOfRangeException);
    std::vector<LevelData> pool;
    EXPECT_THROW(SequenceBuilder::AddRandomLevelToShuffle(pool, nullptr, L::COMMON), engine::ArgumentNullException);
    GameSettings::Load(MakeLevels({{21, L::COMMON}}, {21}, {}), MakeBuffs({}));
    EXPECT_THROW(GameSettings::Levels().GetRandomPattern(), engine::ArgumentOutOfRangeException);
}

TEST_F(LevelSettingsTest, PlayerSwitchesResetUnlessBothKeysAreStored) {
    using engine::Prefs;
    // Loading with no switches stored turns both on and stores them as 1.
    GameSettings::LoadPlayerSettings();
    EXPECT_TRUE(GameSettings::SoundIsActive());
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 1);
    EXPECT_EQ(Prefs::GetInt(GameSettings::VIBRATION_KEY, -1), 1);
    GameSettings::SoundToggle();
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY), 0);
    GameSettings::LoadPlayerSettings();
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_TRUE(GameSettings::VibrationIsActive());
    // Sound is stored as 0 at this point; removing only the vibration key makes the next load turn
    // sound back on too.
    Prefs::DeleteKey(GameSettings::VIBRATION_KEY);
    GameSettings::LoadPlayerSettings();
    EXPECT_TRUE(GameSettings::SoundIsActive());
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY), 1);
}
