#pragma once
// Decodes one MessagePack value header at a time. It never reads ahead: after
// a value the stream stands exactly at its end. A raw string's bytes are left
// in the stream for ReadValueRaw / ReadRawString.
#include <cstdint>
#include <string>

#include "engine/core/MemoryStream.h"
#include "engine/core/Stream.h"
#include "game/metagen/TypePrefixes.h"

namespace metagen {

class MsgPackReader {
public:
    explicit MsgPackReader(engine::Stream& stream);

    // Decodes the next header; false at the end of the input. An unknown
    // prefix or a header cut short raises engine::FormatException.
    bool Read();

    // Reads up to `count` raw bytes into buffer+offset; returns how many were read.
    size_t ReadValueRaw(uint8_t* buffer, size_t offset, size_t count);
    // Reads the `Length` bytes of the raw value just decoded; false when the input ends first.
    bool ReadRawInto(std::string& out);
    // Discards the `Length` bytes of the raw value just decoded; false when the input ends first.
    bool ReadRawString();
    // Discards `n` bytes; false when the input ends first (the stream is then at its end).
    bool SkipBytes(uint64_t n);

    bool IsSigned() const;
    bool IsUnsigned() const;
    bool IsRaw() const { return Type == TypePrefixes::FixRaw || Type == TypePrefixes::Raw16 || Type == TypePrefixes::Raw32; }
    bool IsArray() const { return Type == TypePrefixes::FixArray || Type == TypePrefixes::Array16 || Type == TypePrefixes::Array32; }
    bool IsMap() const { return Type == TypePrefixes::FixMap || Type == TypePrefixes::Map16 || Type == TypePrefixes::Map32; }
    bool IsBoolean() const { return Type == TypePrefixes::False || Type == TypePrefixes::True; }

    TypePrefixes Type = TypePrefixes::Nil;
    bool ValueBoolean = false;
    uint32_t Length = 0;
    uint32_t ValueUnsigned = 0;
    uint64_t ValueUnsigned64 = 0;
    int32_t ValueSigned = 0;
    int64_t ValueSigned64 = 0;
    float ValueFloat = 0;
    double ValueDouble = 0;

private:
    size_t ReadBytes(uint8_t* dst, size_t n);
    void ReadExact(uint8_t* dst, size_t n);
    uint64_t ReadBigEndian(int bytes);

    engine::Stream* _stream;
    // Set when the stream is in memory: bytes are then taken straight from its buffer.
    engine::MemoryStream* _memory;
    uint8_t _tmp[8]{};
};

} // namespace metagen
