/*
 * Builds seeking, single-byte reads and copying on top of the virtual operations that each
 * concrete stream supplies.
 */
#include "engine/core/Stream.h"

#include <vector>

#include "engine/core/Exceptions.h"

namespace engine {

int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
    if (!CanSeek()) throw NotSupportedException("Stream does not support seeking.");
    int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? Position() : Length();
    // On a 100-byte stream, offset -4 from the end gives 96. A target past the end is left to
    // SetPosition.
    int64_t target = base + offset;
    if (target < 0) throw IOException("An attempt was made to move the position before the beginning of the stream.");
    SetPosition(target);
    return target;
}

int Stream::ReadByte() {
    uint8_t b = 0;
    // The int result keeps byte 255 distinct from -1.
    return Read(std::span<uint8_t>(&b, 1)) == 1 ? b : -1;
}

int64_t Stream::CopyTo(Stream& dest, size_t bufferSize) {
    std::vector<uint8_t> buf(bufferSize);
    int64_t total = 0;
    for (;;) {
        size_t n = Read(buf);
        if (n == 0) break;
        dest.Write(std::span<const uint8_t>(buf.data(), n));
        total += static_cast<int64_t>(n);
    }
    return total;
}

} // namespace engine
