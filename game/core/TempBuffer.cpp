/*
 * Hands out three static byte buffers in turn, growing one only when a request exceeds its current
 * size.
 */
#include "game/core/TempBuffer.h"

#include <algorithm>
#include <string>

namespace game {

std::array<TempBuffer::Buffer, 3>& TempBuffer::Bufs() {
    static std::array<Buffer, 3> bufs{Buffer(512), Buffer(512), Buffer(512)};
    return bufs;
}

TempBuffer::Buffer& TempBuffer::Get(int size) {
    Buffer& buf = Bufs()[static_cast<size_t>(tmp_buf_counter % 3)];
    ++tmp_buf_counter;
    if (size < 0) size = 0;
    if (buf.size() >= static_cast<size_t>(size)) return buf;
    buf.resize(static_cast<size_t>(size));
    // Reached only when a buffer had to grow: asking a fresh one for 512 bytes returns earlier and
    // leaves the maximum alone.
    stats_max_buf = std::max(stats_max_buf, size);
    return buf;
}

void TempBuffer::Cleanup() {
    for (auto& b : Bufs()) std::fill(b.begin(), b.end(), uint8_t{0});
}

} // namespace game
