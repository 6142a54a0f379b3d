#include "game/core/CommandLine.h"

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"

using game::CommandLine;

TEST(CommandLineTest, ParsesTheDocumentedOptions) {
    auto c = CommandLine::Parse({"--headless", "--render", "--screenshot", "out.png", "--at-frame", "30", "--seed", "7",
                                 "--frames", "120", "--data-dir", "/tmp/d", "--level", "3", "--autoplay", "--levels", "2", "--stats"});
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.stats);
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
    auto sized = CommandLine::Parse({"--size", "600x800"});
    EXPECT_EQ(sized.width, 600);
    EXPECT_EQ(sized.height, 800);
}

TEST(CommandLineTest, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a valid number"},
        {{"--frames", "-3"}, "--frames: \"-3\" is not a valid number"},
        {{"--level", "0"}, "--level: \"0\" is not a valid number"},
        {{"--fly"}, "unknown option --fly"},
        {{"--at-frame", "5"}, "--at-frame needs --screenshot"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--size", "600"}, "--size: \"600\" is not a size such as 405x720"},
        {{"--size", "10x800"}, "--size: \"10x800\" is not a size such as 405x720"},
    };
    for (auto& c : cases) {
        try {
            CommandLine::Parse(c.args);
            ADD_FAILURE() << c.message;
        } catch (const engine::ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
