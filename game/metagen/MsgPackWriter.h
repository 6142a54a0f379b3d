#pragma once
// Turns single values into MessagePack bytes, always in the smallest of the
// forms the game's files use: no nil, maps, 64-bit numbers, doubles or 0xD9.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Stream.h"

namespace metagen {

class MsgPackWriter {
public:
    explicit MsgPackWriter(engine::Stream& stream) : _stream(&stream) {}

    void WriteU32(uint32_t v);
    void WriteI32(int32_t v);
    void WriteBool(bool v);
    void WriteFloat(float v);
    void WriteString(std::string_view utf8);
    void WriteRawHeader(uint32_t n);
    void WriteArrayHeader(uint32_t n);

private:
    void Put(size_t n) { _stream->Write(std::span<const uint8_t>(_tmp.data(), n)); }
    void PutPrefixed(uint8_t prefix, uint32_t value, int bytes);

    engine::Stream* _stream;
    std::array<uint8_t, 9> _tmp{};
};

} // namespace metagen
