/*
 * Checks the parser for tester scripts and the adjustable wall clock that such scripts can move. A
 * script is parsed as a whole into commands that remember their line, or refused with a single
 * error that names the line. The clock tests cover reading dates and durations, then run the clock
 * along with game time and compare it with what the time rewards see. The last test loads the
 * gallery scripts from the source tree through the same parser.
 */
#include "game/autoplay/TestScript.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "game/autoplay/WallClock.h"
#include "game/persistence/NetTime.h"

using game::ScriptCommand;
using game::TestScript;
using game::WallClock;
using Kind = ScriptCommand::Kind;

TEST(TestScriptTest, ParsesEveryCommandWithItsLine) {
    auto r = TestScript::Parse("# a tester's script\n"
                               "tap PlayButton   # the big green one\n"
                               "\n"
                               "hold MainWindow/LevelBadge 1.5\n"
                               "wait 2.5\n"
                               "wait-window WinWindow\n"
                               "wait-window LoseWindow 30\n"
                               "wait-no-window WinWindow 3\n"
                               "expect-window MainWindow\n"
                               "expect-no-window MarketUI\n"
                               "play\n"
                               "key F1\n"
                               "clock +1h30m\n"
                               "state\n"
                               "screenshot out.png\n"
                               "quit\n"
                               "swipe 0.5 0.3 -0.4\n"
                               "swipe 0 1 1 0.5\n");
    // The message is evaluated only when the check fails, so reading the error there is fine even
    // though it is empty on success.
    ASSERT_FALSE(r.error) << r.error->Message();
    ASSERT_EQ(r.commands.size(), 16u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].text, "PlayButton");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Hold);
    EXPECT_EQ(c[1].text, "MainWindow/LevelBadge");
    EXPECT_DOUBLE_EQ(c[1].seconds, 1.5);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_DOUBLE_EQ(c[2].seconds, 2.5);
    // Left out of the script, the timeout falls back to the shared constant; the next command
    // gives 30 explicitly. Swipe treats its optional duration the same way.
    EXPECT_DOUBLE_EQ(c[3].seconds, TestScript::WINDOW_TIMEOUT);
    EXPECT_DOUBLE_EQ(c[4].seconds, 30.0);
    EXPECT_EQ(c[5].kind, Kind::WaitNoWindow);
    EXPECT_DOUBLE_EQ(c[5].seconds, 3.0);
    EXPECT_EQ(c[7].kind, Kind::ExpectNoWindow);
    EXPECT_EQ(c[9].key, engine::KeyCode::F1);
    // 1h30m is 3600 + 1800 = 5400 seconds: the parts of a duration are summed.
    EXPECT_DOUBLE_EQ(c[10].seconds, 5400.0);
    EXPECT_EQ(c[12].text, "out.png");
    EXPECT_EQ(c[13].kind, Kind::Quit);
    EXPECT_EQ(c[14].kind, Kind::Swipe);
    // The start point is a share of the screen from 0 to 1, while the sideways distance is signed
    // and may run from -1 to 1.
    EXPECT_EQ(c[14].from, engine::Vector2(0.5f, 0.3f));
    EXPECT_FLOAT_EQ(c[14].dx, -0.4f);
    EXPECT_DOUBLE_EQ(c[14].seconds, TestScript::SWIPE_SECONDS);
    EXPECT_DOUBLE_EQ(c[15].seconds, 0.5);
}

TEST(TestScriptTest, RefusesAFaultyLineNamingIt) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"state\nwait 1\njump PlayButton\n", "script:3: unknown command \"jump\""},
        {"tap\n", "script:1: tap takes 1 argument, not 0"},
        {"tap A B\n", "script:1: tap takes 1 argument, not 2"},
        {"wait soon\n", "script:1: wait: \"soon\" is not a number of seconds"},
        {"wait -1\n", "script:1: wait: \"-1\" is not a number of seconds"},
        {"wait-window A 1 2\n", "script:1: wait-window takes 1 or 2 arguments, not 3"},
        {"key Hyper\n", "script:1: key: unknown key \"Hyper\""},
        {"clock 25h\n", "script:1: clock: \"25h\" is not a duration such as +25h, +90m or +1h30m"},
        {"clock +25y\n", "script:1: clock: \"+25y\" is not a duration such as +25h, +90m or +1h30m"},
        {"play now\n", "script:1: play: \"now\" is not a number of seconds"},
        {"play 1 2\n", "script:1: play takes 0 or 1 arguments, not 2"},
        {"swipe 0.5 0.5\n", "script:1: swipe takes 3 or 4 arguments, not 2"},
        {"swipe 1.5 0.5 0.2\n", "script:1: swipe: \"1.5\" is not a share of the screen from 0 to 1"},
        {"swipe 0.5 -0.1 0.2\n", "script:1: swipe: \"-0.1\" is not a share of the screen from 0 to 1"},
        {"swipe 0.5 0.5 left\n", "script:1: swipe: \"left\" is not a sideways share of the screen from -1 to 1"},
        {"swipe 0.5 0.5 0.2 0\n", "script:1: swipe: \"0\" is not a number of seconds"},
    };
    // In the first case two good lines precede the bad one, and the command list must still be
    // empty. A script is thus refused before any of it can run, not halfway through.
    for (const Case& c : cases) {
        auto r = TestScript::Parse(c.text);
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->Message(), c.message);
        EXPECT_TRUE(r.commands.empty()) << "nothing of a refused script runs";
    }
    EXPECT_EQ(TestScript::Load("/nonexistent/x.script").error->Message(), "script:0: cannot read /nonexistent/x.script");
}

TEST(TestScriptTest, KnowsTheKeysByName) {
    EXPECT_EQ(TestScript::KeyFromName("Space"), engine::KeyCode::Space);
    EXPECT_EQ(TestScript::KeyFromName("Escape"), engine::KeyCode::Escape);
    EXPECT_EQ(TestScript::KeyFromName("F12"), engine::KeyCode::F12);
    EXPECT_EQ(TestScript::KeyFromName("Q"), engine::KeyCode::Q);
    EXPECT_EQ(TestScript::KeyFromName("7"), engine::KeyCode::Alpha7);
    // Names are matched exactly: function keys stop at F12 and start at F1, and lower case is not
    // accepted. A digit stands for the key in the top row, Alpha7 for "7".
    EXPECT_FALSE(TestScript::KeyFromName("F13"));
    EXPECT_FALSE(TestScript::KeyFromName("F0"));
    EXPECT_FALSE(TestScript::KeyFromName("space"));
}

TEST(WallClockTest, ReadsIsoDatesAndDurations) {
    using std::chrono::seconds;
    // Dereferences the parse result directly, so it is meant for valid dates; the refused ones are
    // tested separately below.
    auto at = [](const char* s) { return std::chrono::duration_cast<seconds>(WallClock::ParseIso8601(s)->time_since_epoch()).count(); };
    EXPECT_EQ(at("2026-12-26T09:00:00Z"), 1798275600);
    EXPECT_EQ(at("2026-12-26T09:00:00"), 1798275600);
    // The offset is subtracted to get UTC: 10:00 at +01:00 and 08:30 at -00:30 are both 09:00. A
    // date without an offset is read as UTC, and one without a time means midnight, 9 * 3600 =
    // 32400 seconds earlier.
    EXPECT_EQ(at("2026-12-26T10:00:00+01:00"), 1798275600);
    EXPECT_EQ(at("2026-12-26T08:30-00:30"), 1798275600);
    EXPECT_EQ(at("2026-12-26"), 1798243200);
    // Covers a day the month does not have, hour 24, an incomplete offset, the wrong field order,
    // and characters left over after a valid start.
    for (const char* bad : {"2026-02-30", "2026-12-26T24:00", "2026-12-26T09:00:00+1", "26-12-2026", "2026-12-26Tx", "2026-12-26Z1"})
        EXPECT_FALSE(WallClock::ParseIso8601(bad)) << bad;

    EXPECT_EQ(WallClock::ParseDuration("+25h"), seconds(90000));
    EXPECT_EQ(WallClock::ParseDuration("+90m"), seconds(5400));
    // Two days and one second: 2 * 86400 + 1 = 172801.
    EXPECT_EQ(WallClock::ParseDuration("+2d1s"), seconds(172801));
    // The plus sign is required, every number needs a known unit, and an amount that is too large
    // is refused instead of wrapping round.
    for (const char* bad : {"25h", "+", "+h", "+5", "+5h3", "+1w", "+9999999999s"})
        EXPECT_FALSE(WallClock::ParseDuration(bad)) << bad;
}

TEST(WallClockTest, RunsWithGameTimeAndFeedsTheTimeRewardsClock) {
    engine::Time::Reset();
    auto start = *WallClock::ParseIso8601("2026-12-26T09:00:00Z");
    WallClock::Start(start);
    // 120 frames of 0.25 s move the clock on by 30 s of game time, and the 25 hours are then added
    // on top.
    for (int i = 0; i < 120; ++i) engine::Time::BeginFrame(0.25f);
    WallClock::Advance(std::chrono::hours(25));
    auto expected = start + std::chrono::seconds(30) + std::chrono::hours(25);
    // The difference is cut to whole seconds, so rounding below one second does not matter. Both
    // the reward time and the device time have to follow the simulated clock.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(game::NetTime::GetTime() - expected).count(), 0);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(game::NetTime::DeviceNow() - expected).count(), 0);
    // The clock and the game time are global, so both are put back; a clock left running would
    // give later tests a shifted date.
    WallClock::Stop();
    engine::Time::Reset();
    EXPECT_FALSE(WallClock::Running());
}

// The gallery's scripts are read by the same parser as any tester's: a typo
// in one is caught here rather than when someone next makes the pictures.
TEST(TestScriptTest, EveryGalleryScriptParses) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TROLLEON_TEST_FIXTURES) / ".." / ".." / "scripts" / "screens.d";
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Other files may sit beside the scripts and are not parsed.
        if (entry.path().extension() != ".script") continue;
        ++scripts;
        auto r = TestScript::Load(entry.path().string());
        EXPECT_FALSE(r.error) << entry.path().filename() << ": " << r.error->Message();
    }
    // Without this the test would pass on an empty folder, having checked nothing.
    EXPECT_GT(scripts, 0) << dir;
}
