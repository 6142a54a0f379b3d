/*
 * Feeds argument lists straight to CommandLine::Parse and checks the fields it fills or the exact
 * error text it throws. Good input is covered by two long lists that together use the switches and
 * the valued options; bad input is a table of lists, each paired with its message. Parse returns a
 * plain value, so no engine fixture is needed.
 */
#include "game/core/CommandLine.h"

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"

using game::CommandLine;

TEST(CommandLineTest, ParsesTheDocumentedOptions) {
    auto c = CommandLine::Parse({"--headless", "--render", "--screenshot", "out.png", "--at-frame", "30", "--seed", "7",
                                 "--frames", "120", "--data-dir", "/tmp/d", "--level", "3", "--autoplay", "--levels", "2", "--stats"});
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.stats);
    // The empty list shows that the switch is off unless given, so the true above comes from the
    // argument.
    EXPECT_FALSE(CommandLine::Parse({}).stats);
    EXPECT_TRUE(c.render);
    EXPECT_TRUE(c.autoplay);
    EXPECT_EQ(c.screenshot, "out.png");
    EXPECT_EQ(c.atFrame, 30);
    EXPECT_EQ(c.seed.value(), 7u);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.dataDir, "/tmp/d");
    EXPECT_EQ(c.level, 3);
    EXPECT_EQ(c.levels, 2);

    auto t = CommandLine::Parse({"--script", "s.txt", "--size", "360x780", "--now", "2026-12-26T09:00:00Z", "--test-window",
                                 "--consent-prompt"});
    EXPECT_TRUE(t.testWindow);
    EXPECT_TRUE(t.consentPrompt);
    EXPECT_FALSE(CommandLine::Parse({}).consentPrompt);
    EXPECT_EQ(t.script, "s.txt");
    EXPECT_EQ(t.width, 360);
    EXPECT_EQ(t.height, 780);
    // Seconds since 1970 in UTC: midnight of that day is 1798243200, and nine hours add 32400.
    EXPECT_EQ(t.now.value(), 1798275600);
}

TEST(CommandLineTest, RejectsBadArgumentsNamingThem) {
    // Each message must name the option and, where a value was read, quote it. The limits follow
    // the field types: 4294967296 is one more than 32 bits can hold, and level starts at 1 while
    // frames may be 0. A size that is well formed but too narrow, 40x720, gets the same text as a
    // malformed one.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames \"ten\": frames must be 0\u20139223372036854775807"},
        {{"--frames", "-3"}, "--frames \"-3\": frames must be 0\u20139223372036854775807"},
        {{"--level", "0"}, "--level \"0\": level must be 1\u20132147483647"},
        {{"--seed", "4294967296"}, "--seed \"4294967296\": seed must be 0\u20134294967295"},
        {{"--fly"}, "unknown option --fly"},
        {{"--at-frame", "5"}, "--at-frame needs --screenshot"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--size", "405"}, "--size: \"405\" is not a size such as 405x720"},
        {{"--size", "40x720"}, "--size: \"40x720\" is not a size such as 405x720"},
        {{"--now", "26.12.2026"}, "--now: \"26.12.2026\" is not a date such as 2026-12-26T09:00:00Z"},
    };
    for (auto& c : cases) {
        try {
            CommandLine::Parse(c.args);
            // Reached when Parse accepts bad input. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const engine::ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
