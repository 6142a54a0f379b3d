#pragma once
// Times of the time rewards as text: local time in the invariant general form
// "MM/dd/yyyy HH:mm:ss" (24-hour clock), read back in that same form.
#include <chrono>
#include <string>

namespace game {

class TimeText {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static std::string Format(TimePoint t);
    // Throws engine::FormatException for any other text.
    static TimePoint Parse(const std::string& text);
};

} // namespace game
