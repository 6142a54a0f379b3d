/*
 * Converts between time points and local-time text in month/day/year order with a 24-hour clock.
 * Parse reads what Format writes, to the whole second; the text carries no time zone.
 */
#include "game/economy/TimeText.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Exceptions.h"

namespace game {

std::string TimeText::Format(TimePoint t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

TimeText::TimePoint TimeText::Parse(const std::string& text) {
    int mo, d, y, h, mi, s;
    char tail;
    // The extra %c catches trailing text: anything after the seconds makes the count 7 instead of
    // 6.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6 || mo < 1 ||
        mo > 12 || d < 1 || d > 31 || y < 1 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0)
        throw engine::FormatException("String '" + text + "' was not recognized as a valid DateTime.");
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // Lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    std::time_t secs = std::mktime(&local);
    // mktime rolls impossible dates over, so 02/30 becomes a day in March and the changed tm_mday
    // gives it away.
    if (secs == static_cast<std::time_t>(-1) || local.tm_mday != d)
        throw engine::FormatException("String '" + text + "' was not recognized as a valid DateTime.");
    return std::chrono::system_clock::from_time_t(secs);
}

} // namespace game
