#pragma once
// Three rotating scratch byte buffers. A buffer handed out stays the caller's
// until two further Get calls have passed; the third reuses it.
#include <array>
#include <cstdint>
#include <vector>

namespace game {

class TempBuffer {
public:
    using Buffer = std::vector<uint8_t>;
    // A buffer of at least `size` bytes (exactly `size` when it had to grow);
    // its old contents stay.
    static Buffer& Get(int size);
    static void Cleanup();
    static int StatsMaxBuf() { return stats_max_buf; }
    static int Counter() { return tmp_buf_counter; }

private:
    static std::array<Buffer, 3>& Bufs();
    static inline int tmp_buf_counter = 0;
    static inline int stats_max_buf = 0;
};

} // namespace game
