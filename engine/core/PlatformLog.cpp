/*
 * Sends each log line to the installed sink or, without one, to stderr behind a one-letter level
 * prefix; the minimum level filters the stderr path alone, so a sink receives lines of every
 * level.
 */
#include "engine/core/PlatformLog.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {
// Function-local, so a log call made while other source files are still initialising their statics
// finds a constructed sink.
PlatformLog::Sink& SinkSlot() {
    static PlatformLog::Sink sink;
    return sink;
}
LogLevel g_minimum = LogLevel::Info;
} // namespace

void PlatformLog::Write(LogLevel level, std::string_view text) {
    if (auto& sink = SinkSlot()) {
        sink(level, text);
        return;
    }
    if (static_cast<int>(level) < static_cast<int>(g_minimum)) return;
    const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
    std::string line(tag);
    line.append(text);
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

PlatformLog::Sink PlatformLog::SetSink(Sink sink) {
    Sink old = std::move(SinkSlot());
    SinkSlot() = std::move(sink);
    return old;
}

void PlatformLog::SetMinimumLevel(LogLevel level) { g_minimum = level; }

} // namespace engine
