/*
 * Computes the game's wall clock as a start instant plus the unscaled game time passed since then
 * plus an offset, and parses the dates and durations a tester types. Start hands Now to NetTime
 * both as its source and as its device clock, and Stop takes both out again. All clock methods
 * share one process-wide state; the parsers don't touch it.
 */
#include "game/autoplay/WallClock.h"

#include <cctype>

#include "engine/core/Time.h"
#include "game/persistence/NetTime.h"

namespace game {
namespace {
struct ClockState {
    bool running = false;
    WallClock::TimePoint start{};
    double startGameTime = 0.0; // unscaled game seconds at the start
    WallClock::Seconds offset{0};
};
ClockState& S() {
    static ClockState s;
    return s;
}

// Reads exactly n digits from pos. A text that ends too early gives false, not a read past its
// end; after false, out may hold a partial value.
bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

// A second call starts over from the new instant and drops earlier advances.
void WallClock::Start(TimePoint start) {
    ClockState& s = S();
    s.running = true;
    s.start = start;
    s.startGameTime = engine::Time::UnscaledTime();
    s.offset = Seconds(0);
    // Now reads the state at each call, so a later Advance shows without installing anything
    // again.
    NetTime::SetSource([] { return Now(); });
    NetTime::SetDeviceClock([] { return Now(); });
}

void WallClock::EnsureStarted() {
    if (!S().running) Start(std::chrono::system_clock::now());
}

bool WallClock::Running() { return S().running; }

void WallClock::Advance(Seconds by) {
    // Must come first: Start sets the offset to zero and would wipe an amount added before it.
    EnsureStarted();
    S().offset += by;
}

WallClock::TimePoint WallClock::Now() {
    const ClockState& s = S();
    if (!s.running) return std::chrono::system_clock::now();
    // Started at 09:00 when game time was 12 s, advanced by an hour and read at 15.5 s, the clock
    // says 10:00:03.5.
    auto ran = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(engine::Time::UnscaledTime() - s.startGameTime));
    return s.start + ran + s.offset;
}

void WallClock::Stop() {
    S() = ClockState{};
    NetTime::SetSource(nullptr);
    NetTime::SetDeviceClock(nullptr);
}

std::optional<WallClock::TimePoint> WallClock::ParseIso8601(std::string_view t) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The length is checked before t[4] and t[7] are read.
    if (!Digits(t, 0, 4, year) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, month) || t[7] != '-' ||
        !Digits(t, 8, 2, day))
        return std::nullopt;
    size_t p = 10;
    if (p < t.size() && (t[p] == 'T' || t[p] == 't' || t[p] == ' ')) {
        if (!Digits(t, p + 1, 2, hour) || p + 3 >= t.size() || t[p + 3] != ':' || !Digits(t, p + 4, 2, minute))
            return std::nullopt;
        p += 6;
        if (p < t.size() && t[p] == ':') {
            if (!Digits(t, p + 1, 2, second)) return std::nullopt;
            p += 3;
        }
    }
    int zoneMinutes = 0;
    if (p < t.size()) {
        if ((t[p] == 'Z' || t[p] == 'z') && p + 1 == t.size()) {
            ++p;
        } else if (t[p] == '+' || t[p] == '-') {
            int zh, zm;
            if (!Digits(t, p + 1, 2, zh) || p + 3 >= t.size() || t[p + 3] != ':' || !Digits(t, p + 4, 2, zm) ||
                p + 6 != t.size() || zh > 23 || zm > 59)
                return std::nullopt;
            // The sign covers hours and minutes alike: -05:30 is -330. For 09:30+02:00 it is 120,
            // which gives 07:30 universal time.
            zoneMinutes = (t[p] == '+' ? 1 : -1) * (zh * 60 + zm);
            p += 6;
        } else {
            return std::nullopt;
        }
    }
    // Text left over is an error, and so are 24:00 and a leap second written as 60.
    if (p != t.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the calendar lacks, such as 30 February.
    if (!ymd.ok()) return std::nullopt;
    auto local = std::chrono::sys_days(ymd).time_since_epoch() + std::chrono::hours(hour) +
                 std::chrono::minutes(minute) + std::chrono::seconds(second);
    // A local time east of Greenwich is earlier in universal time.
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(local - std::chrono::minutes(zoneMinutes)));
}

std::optional<WallClock::Seconds> WallClock::ParseDuration(std::string_view t) {
    if (t.size() < 3 || t[0] != '+') return std::nullopt;
    long long total = 0;
    size_t p = 1;
    while (p < t.size()) {
        long long n = 0;
        size_t digits = 0;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
            n = n * 10 + (t[p++] - '0');
            // Far beyond any test; keeps the sum from overflowing.
            if (++digits > 9) return std::nullopt;
        }
        // "+h" has no digits and "+90" no unit, so both are refused.
        if (digits == 0 || p >= t.size()) return std::nullopt;
        // Units may come in any order and repeat; the parts add up, so +1h30m is 3600 + 1800 =
        // 5400.
        switch (t[p++]) {
        case 'd': total += n * 86400; break;
        case 'h': total += n * 3600; break;
        case 'm': total += n * 60; break;
        case 's': total += n; break;
        default: return std::nullopt;
        }
    }
    return Seconds(total);
}

} // namespace game
