#pragma once
// The current time as a web server sees it: one HTTP request, of which only
// the "Date" response header is used, so a player cannot move the time
// rewards along by changing the device clock. Falls back to the device clock
// (after logging an error) whenever the server cannot be asked.
//
// The server is asked once for many callers: its answer is carried on by the
// steady clock for ten minutes, and a failed ask stands for a minute (the
// device clock answers meanwhile), so the rewards, the ads and the start-up
// do not each wait for the network.
//
// Time points are instants (system_clock); shown in the device's local time
// zone wherever they are turned into text.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class NetTime {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    using Source = std::function<TimePoint()>;

    // Blocks the caller for at most the request's time-out, when the server
    // is asked at all.
    static TimePoint GetTime();

    // Replaces the whole query (tests, tools, a game without network); an
    // empty source restores the server query.
    static void SetSource(Source source);
    // The device clock used as the fall-back; the system clock by default.
    static void SetDeviceClock(Source clock);
    static TimePoint DeviceNow();

    // The server and time-outs; the build settings by default. Either call
    // forgets the last answer.
    static void SetServer(const std::string& url, long timeout_ms, long connect_timeout_ms);
    static void ResetServer();
    static std::string ServerUrl();

    // Asks `url` once; nothing when there is no answer or no usable header.
    static std::optional<TimePoint> QueryServer(const std::string& url, long timeout_ms, long connect_timeout_ms);
    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'" exactly (names in any letter case),
    // as universal time; nothing for any other form or an impossible date.
    static std::optional<TimePoint> ParseDateHeader(std::string_view value);
};

} // namespace game
