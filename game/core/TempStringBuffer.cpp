/*
 * Joins strings in two static builders used alternately. Get empties the next builder and hands
 * out a reference to it, while each Concat takes one such turn and returns a copy, which outlives
 * the rotation.
 */
#include "game/core/TempStringBuffer.h"

#include <array>

namespace game {

namespace {
std::array<std::string, 2>& StringBufs() {
    static std::array<std::string, 2> bufs;
    return bufs;
}
} // namespace

std::string& TempStringBuffer::Get() {
    std::string& s = StringBufs()[static_cast<size_t>(tmp_buf_counter % 2)];
    ++tmp_buf_counter;
    s.clear();
    return s;
}

std::string TempStringBuffer::Concat(const std::string& s1, const std::string& s2) {
    // An argument that refers to this builder would be emptied here before it is read; text from
    // the latest earlier Get lies in the other one.
    std::string& b = Get();
    b.append(s1).append(s2);
    return b;
}
std::string TempStringBuffer::Concat(const std::string& s1, const std::string& s2, const std::string& s3) {
    std::string& b = Get();
    b.append(s1).append(s2).append(s3);
    return b;
}
std::string TempStringBuffer::Concat(const std::string& s1, const std::string& s2, const std::string& s3,
                                     const std::string& s4) {
    std::string& b = Get();
    b.append(s1).append(s2).append(s3).append(s4);
    return b;
}

} // namespace game
