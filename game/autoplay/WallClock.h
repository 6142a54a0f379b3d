#pragma once
// The game's wall clock for testing: the instant the time rewards (and every
// other caller of NetTime) see. Started at a chosen instant (--now) it runs
// on with the game's own unscaled time, so a headless run with fixed frames
// sees the same dates every time; a script moves it forward (`clock +25h`).
// Installed through NetTime's clock seam, so no server is asked meanwhile.
#include <chrono>
#include <optional>
#include <string_view>

namespace game {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Seconds = std::chrono::seconds;

    // Puts the clock in place, reading `start` at the current game time.
    static void Start(TimePoint start);
    // Starts it at the device's time unless it already runs.
    static void EnsureStarted();
    static bool Running();
    static void Advance(Seconds by);
    static TimePoint Now();
    // Back to the server query and the system clock (tests).
    static void Stop();

    // "2026-12-26", "2026-12-26T09:30", "2026-12-26T09:30:15", with an
    // optional "Z" or "+HH:MM"/"-HH:MM"; no zone means universal time.
    static std::optional<TimePoint> ParseIso8601(std::string_view text);
    // "+25h", "+90m", "+30s", "+2d", or several joined ("+1h30m").
    static std::optional<Seconds> ParseDuration(std::string_view text);
};

} // namespace game
