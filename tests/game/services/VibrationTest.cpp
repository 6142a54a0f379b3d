/*
 * Checks which vibration calls get through to the haptics library, using a backend that records
 * them. The fixture swaps this backend in, and each test sets the enabled state, calls the
 * vibration functions and reads the log. One test goes through the ways of being off, where even a
 * stop must not pass; the other matches each kind to its haptic type.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/fx/Haptics.h"
#include "game/services/Vibration.h"

using namespace game;

namespace {
// Kept apart from the backend, which is handed over to the library. The test can still read the
// results and change supported afterwards.
struct HapticsLog {
    bool supported = true;
    std::vector<int> played;
    int stops = 0;
};

class RecordingHaptics final : public engine::IHapticsBackend {
public:
    explicit RecordingHaptics(HapticsLog& log) : _log(log) {}
    bool IsSupported() override { return _log.supported; }
    void Play(engine::HapticType type) override { _log.played.push_back(static_cast<int>(type)); }
    void StopAll() override { ++_log.stops; }

private:
    HapticsLog& _log;
};
} // namespace

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        _old = engine::Haptics::SetBackend(std::make_unique<RecordingHaptics>(log));
        // The enabled state is static, so each test begins from off whatever ran before it.
        Vibration::Disable();
    }
    void TearDown() override {
        Vibration::Disable();
        // The log is a fixture member, so it is still alive when the recorder that refers to it is
        // replaced here.
        engine::Haptics::SetBackend(std::move(_old));
    }
    HapticsLog log;

private:
    std::unique_ptr<engine::IHapticsBackend> _old;
};

// Each way vibration can be off: nothing reaches the library, not even a stop.
TEST_F(VibrationTest, NothingReachesTheLibraryWhileVibrationIsOff) {
    struct Case {
        const char* name;
        void (*makeOff)(HapticsLog&);
    };
    // The first case shows that an active library is not enough without Enable, and the second
    // that Enable has no effect on a device without support.
    const Case cases[] = {
        {"never enabled, library active", [](HapticsLog&) { engine::Haptics::SetActive(true); }},
        {"device without haptics",
         [](HapticsLog& l) {
             l.supported = false;
             Vibration::Enable();
         }},
        {"enabled, then disabled",
         [](HapticsLog&) {
             Vibration::Enable();
             Vibration::Disable();
             EXPECT_FALSE(engine::Haptics::IsActive());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the records and also sets supported back to true, which the second case has
        // turned off. The backend sees the change because it refers to this same object.
        log = HapticsLog{};
        Vibration::Disable();
        c.makeOff(log);
        EXPECT_FALSE(Vibration::IsVibrationEnabled());
        Vibration::VibrateHeavy();
        Vibration::VibrateLight();
        Vibration::StopAll();
        EXPECT_TRUE(log.played.empty());
        EXPECT_EQ(log.stops, 0);
    }
}

TEST_F(VibrationTest, EachKindPlaysItsHapticType) {
    Vibration::Enable();
    EXPECT_TRUE(engine::Haptics::IsActive());
    ASSERT_TRUE(Vibration::IsVibrationEnabled());
    const std::pair<void (*)(), int> kinds[] = {{&Vibration::VibrateSuccess, 1}, {&Vibration::VibrateWarning, 2},
                                                {&Vibration::VibrateFailure, 3}, {&Vibration::VibrateLight, 4},
                                                {&Vibration::VibrateMedium, 5},  {&Vibration::VibrateHeavy, 6}};
    std::vector<int> expected;
    for (auto [op, number] : kinds) {
        op();
        expected.push_back(number);
    }
    // Comparing whole lists checks the order as well, and that each call plays exactly one haptic.
    EXPECT_EQ(log.played, expected);
    Vibration::StopAll();
    EXPECT_EQ(log.stops, 1);
}

