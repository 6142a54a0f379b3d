// The player's switches: what is stored, what the services are told, and
// what a damaged or partial preference file turns into.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Motion.h"
#include "engine/core/Prefs.h"
#include "engine/fx/Haptics.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/level/GameSettings.h"
#include "game/services/Sound.h"
#include "game/services/Vibration.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;
using engine::Prefs;

namespace {
// Reports support on whatever machine runs the tests, so Haptics::IsActive() can turn true when
// vibration is switched on; the calls themselves do nothing.
class AlwaysHaptics final : public engine::IHapticsBackend {
public:
    bool IsSupported() override { return true; }
    void Play(engine::HapticType) override {}
    void StopAll() override {}
};
} // namespace

// The settings and the services behind them are static and outlive a test, so the fixture puts
// them in a known state both before and after each one.
class GameSettingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetBackend hands back the backend it replaces; the fixture owns that one until TearDown
        // reinstalls it.
        _old = engine::Haptics::SetBackend(std::make_unique<AlwaysHaptics>());
        GameSettings::Reset();
        Sound::Unmute();
        // Vibration starts disabled, so a test that finds it enabled knows that applying the
        // settings did it.
        Vibration::Disable();
    }
    void TearDown() override {
        GameSettings::Reset();
        Sound::Unmute();
        Vibration::Disable();
        // Moving gives up ownership and leaves _old empty; the test's own backend, returned by
        // this call, is dropped here.
        engine::Haptics::SetBackend(std::move(_old));
        EngineTest::TearDown();
    }
    // A preference file with these contents, read as at a start.
    void StartWith(const std::string& prefsFile) {
        const auto file = DataDir() / "prefs.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Open reads it. Opening it also truncates the file, so a second call in one test replaces
        // the earlier contents.
        std::ofstream(file) << prefsFile;
        Prefs::Open(file.string());
        // Loading only settles the switch values; applying then passes them on to the services, so
        // the order matters.
        GameSettings::LoadPlayerSettings();
        GameSettings::ApplyPlayerSettings();
    }

private:
    std::unique_ptr<engine::IHapticsBackend> _old;
};

TEST_F(GameSettingsTest, StoredSwitchesReachTheServicesAtStart) {
    struct Case {
        const char* file;
        bool sound, vibration;
    } cases[] = {
        {R"({"sound_status":{"t":"i","v":0},"vibration_status":{"t":"i","v":1}})", false, true},
        {R"({"sound_status":{"t":"i","v":1},"vibration_status":{"t":"i","v":0}})", true, false},
        {R"({"sound_status":{"t":"i","v":7},"vibration_status":{"t":"i","v":-1}})", true, true}, // not 0: on
        {R"({"sound_status":{"t":"i","v":0},"vibration_status":{"t":"i","v":0}})", false, false},
    };
    // Nothing is reset between cases, so each start must overwrite what the last one left: the
    // fourth has to mute and disable again after the third switched both on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StartWith(c.file);
        EXPECT_EQ(GameSettings::SoundIsActive(), c.sound);
        EXPECT_EQ(Sound::IsMuted(), !c.sound);
        EXPECT_EQ(GameSettings::VibrationIsActive(), c.vibration);
        EXPECT_EQ(Vibration::IsVibrationEnabled(), c.vibration);
        EXPECT_EQ(engine::Haptics::IsActive(), c.vibration);
    }
}

// Both switches are on after the start, so the first toggle of each turns it off and the second
// brings it back.
TEST_F(GameSettingsTest, TogglesStoreAndSwitchTheServicesAtOnce) {
    StartWith("");
    GameSettings::SoundToggle();
    EXPECT_TRUE(Sound::IsMuted());
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 0);
    EXPECT_FALSE(Prefs::IsDirty()); // written at once, not at the end of the frame
    GameSettings::SoundToggle();
    EXPECT_FALSE(Sound::IsMuted());
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 1);

    GameSettings::VibrationToggle();
    EXPECT_FALSE(Vibration::IsVibrationEnabled());
    EXPECT_EQ(Prefs::GetInt(GameSettings::VIBRATION_KEY, -1), 0);
    GameSettings::VibrationToggle();
    EXPECT_TRUE(Vibration::IsVibrationEnabled());
    EXPECT_EQ(Prefs::GetInt(GameSettings::VIBRATION_KEY, -1), 1);

    // Many toggles end in the state of the last one, stored.
    for (int i = 0; i < 7; ++i) GameSettings::SoundToggle();
    // Sound was on before the loop, and seven is odd, so it ends off.
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_TRUE(Sound::IsMuted());
    // Reopening the same path makes the next check read the file, not values still held in memory.
    Prefs::Open(Prefs::File()); // what the next start reads
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 0);
}

TEST_F(GameSettingsTest, DamagedOrPartialSwitchesResetBothToOn) {
    // The two switches stand or fall together: in the second entry sound is a valid 0, yet it
    // comes back on because vibration is missing. The type counts as well as the value, so a float
    // 0.0 is refused just like the text "off".
    const char* files[] = {
        "this is not a preference file",
        R"({"sound_status":{"t":"i","v":0}})",                                            // vibration missing
        R"({"vibration_status":{"t":"i","v":0}})",                                        // sound missing
        R"({"sound_status":{"t":"s","v":"off"},"vibration_status":{"t":"i","v":0}})",     // not an integer
        R"({"sound_status":{"t":"f","v":0.0},"vibration_status":{"t":"i","v":0}})",
        R"([1, 2, 3])",
    };
    for (const char* f : files) {
        SCOPED_TRACE(f);
        // Muted beforehand, so finding sound unmuted below proves that the start did it.
        Sound::Mute();
        StartWith(f);
        EXPECT_TRUE(GameSettings::SoundIsActive());
        EXPECT_TRUE(GameSettings::VibrationIsActive());
        EXPECT_FALSE(Sound::IsMuted());
        EXPECT_TRUE(Vibration::IsVibrationEnabled());
        // The reset is also written back, so both keys exist as integers afterwards.
        EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 1);
        EXPECT_EQ(Prefs::GetInt(GameSettings::VIBRATION_KEY, -1), 1);
    }
}

TEST_F(GameSettingsTest, ComfortOptionsAreStoredReadAtStartAndTakeEffectAtOnce) {
    // Neither comfort key is in this file. They default to off, and their absence does not reset
    // sound, which stays at its stored 0.
    StartWith(R"({"sound_status":{"t":"i","v":0},"vibration_status":{"t":"i","v":1}})");
    EXPECT_FALSE(GameSettings::ReduceMotionIsActive());
    EXPECT_FALSE(GameSettings::BatterySaverIsActive());
    EXPECT_FALSE(engine::Motion::Reduced());
    // With the saver off the target frame rate is 0 and the screen renders at full scale;
    // switching it on below gives 30 and 0.75.
    EXPECT_EQ(engine::Engine::TargetFrameRate(), 0);
    EXPECT_EQ(engine::RenderSystem::ScreenRenderScale(), 1.f);
    EXPECT_FLOAT_EQ(GameSettings::CoinFlightTime(2.f), 2.f);

    GameSettings::ReduceMotionToggle();
    EXPECT_TRUE(engine::Motion::Reduced());
    EXPECT_FLOAT_EQ(GameSettings::CoinFlightTime(2.f), 2.f * GameSettings::REDUCED_MOTION_FLIGHT);
    GameSettings::BatterySaverToggle();
    EXPECT_EQ(engine::Engine::TargetFrameRate(), 30);
    EXPECT_EQ(engine::RenderSystem::ScreenRenderScale(), 0.75f);
    EXPECT_EQ(Prefs::GetInt(GameSettings::REDUCE_MOTION_KEY, -1), 1);
    EXPECT_EQ(Prefs::GetInt(GameSettings::BATTERY_SAVER_KEY, -1), 1);
    EXPECT_FALSE(GameSettings::SoundIsActive()); // the other switches untouched

    // The next start reads them back.
    GameSettings::Reset();
    // Reset clears the live state but not the stored values, which is why the reopened file can
    // still bring both options back.
    EXPECT_FALSE(engine::Motion::Reduced());
    Prefs::Open(Prefs::File());
    GameSettings::LoadPlayerSettings();
    GameSettings::ApplyPlayerSettings();
    EXPECT_TRUE(GameSettings::ReduceMotionIsActive());
    EXPECT_TRUE(GameSettings::BatterySaverIsActive());
    EXPECT_TRUE(engine::Motion::Reduced());
    EXPECT_EQ(engine::Engine::TargetFrameRate(), 30);
    EXPECT_FALSE(GameSettings::SoundIsActive());

    GameSettings::BatterySaverToggle();
    EXPECT_EQ(engine::Engine::TargetFrameRate(), 0);
    EXPECT_EQ(engine::RenderSystem::ScreenRenderScale(), 1.f);

    // Stored as something other than an integer: off, and the switches stay as stored.
    StartWith(R"({"sound_status":{"t":"i","v":0},"vibration_status":{"t":"i","v":0},)"
              R"("reduce_motion_status":{"t":"s","v":"yes"}})");
    // Reduced motion was on until this start, so the load must have turned it off.
    EXPECT_FALSE(GameSettings::ReduceMotionIsActive());
    EXPECT_FALSE(GameSettings::SoundIsActive());
}
