#pragma once
// The platform's own log: stderr on desktop (logcat on Android). Lines arrive
// complete; a trailing line feed is not doubled. A sink may be installed to
// capture lines (tests, the headless summary).
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class PlatformLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Write(LogLevel level, std::string_view text);
    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Lines below this level are not written (the headless runs keep info off by default).
    static void SetMinimumLevel(LogLevel level);
};

} // namespace engine
