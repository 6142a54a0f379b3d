#pragma once
// Draws typed values from the fuzzer's bytes (front to back); runs dry with zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    template <class T>
    T Take() {
        T v{};
        size_t n = std::min(sizeof(T), _size - _pos);
        std::memcpy(&v, _data + _pos, n);
        _pos += n;
        return v;
    }
    // A value in [lo, hi].
    uint32_t Range(uint32_t lo, uint32_t hi) { return hi <= lo ? lo : lo + Take<uint32_t>() % (hi - lo + 1); }
    bool Chance(uint32_t oneIn) { return Range(0, oneIn - 1) == 0; }
    std::vector<uint8_t> Bytes(size_t n) {
        n = std::min(n, _size - _pos);
        std::vector<uint8_t> out(_data + _pos, _data + _pos + n);
        _pos += n;
        return out;
    }
    size_t Left() const { return _size - _pos; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};
