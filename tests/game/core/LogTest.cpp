/*
 * Checks the text, history and hooks of the log, and the messages of the error helpers. Output is
 * observed by swapping the platform sink for one that collects lines. The sink, the history and
 * the hooks are shared by the whole process, so each test has to clear or restore what it touches.
 */
#include "game/core/Log.h"

#include <gtest/gtest.h>

#include <regex>

#include "game/core/Error.h"

using game::Log;

namespace {
// Collects platform log lines while it lives. The sink holds this object's address, so the object
// must not be copied or moved while installed.
struct CaptureLog {
    std::vector<std::string> lines;
    engine::PlatformLog::Sink old;
    CaptureLog() {
        old = engine::PlatformLog::SetSink([this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    // Puts the former sink back before lines is destroyed; a later log call would otherwise write
    // into a dead vector.
    ~CaptureLog() { engine::PlatformLog::SetSink(std::move(old)); }
};
} // namespace

TEST(Log, PrefixHasUnpaddedTimeAndCounters) {
    std::string line = Log::MakeMsg("hello");
    // Time parts carry no leading zeros: 9:5:3.7 matches, 09:05:03.007 does not.
    EXPECT_TRUE(std::regex_match(line, std::regex(R"((0|[1-9]\d?):(0|[1-9]\d?):(0|[1-9]\d?)\.(0|[1-9]\d{0,2}) 0\(0\) hello\n)")))
        << line;
    EXPECT_EQ(Log::MakeMsg(std::string()).substr(Log::MakeMsg(std::string()).size() - 6), "0(0) \n");
}

TEST(Log, HistoryKeepsOrderAndSafeFormsSkipIt) {
    CaptureLog cap;
    // Entries left by earlier tests would otherwise spoil the order check.
    Log::ClearHistory();
    Log::Debug("first");
    Log::Debug(42);
    Log::DebugSafe("not kept");
    std::string h = Log::GetHistory();
    auto a = h.find("first\n"), b = h.find("42\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_EQ(h.find("not kept"), std::string::npos);
    // All three calls reach the sink, although the safe one is absent from the history.
    ASSERT_EQ(cap.lines.size(), 3u);
    EXPECT_NE(cap.lines[2].find("not kept"), std::string::npos);
}

TEST(Log, HooksReceiveFinalText) {
    CaptureLog cap;
    std::string seen;
    Log::on_warn = [&](const std::string& t) { seen = t; };
    Log::Warn("careful");
    // The hook captures a local by reference, so it must be removed before the test returns.
    Log::on_warn = nullptr;
    EXPECT_EQ(seen, cap.lines.back());
    EXPECT_NE(seen.find(") careful\n"), std::string::npos);
}

TEST(Error, VerifyFormatsAndAssertPasses) {
    EXPECT_NO_THROW(game::Error::Assert(true, "never"));
    try {
        game::Error::Verify(false, "Child not found {0}", "Button/Text");
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Child not found Button/Text");
    }
    try {
        // Without a format the exception is still thrown, with an empty text.
        game::Error::Verify(false);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "");
    }
}
