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
    bool Read() {
        // The commonest headers inside a container (small numbers, small arrays)
        // are decoded here, without a call.
        if (_memory && _deferred && _cached && _pos < _memory->Length()) {
            uint8_t b = _memory->Data()[_pos];
            if (b <= 0x7F) {
                ++_pos;
                Type = TypePrefixes::PositiveFixNum;
                ValueUnsigned = b;
                ValueSigned = b;
                return true;
            }
            if ((b & 0xF0) == 0x90) {
                ++_pos;
                Type = TypePrefixes::FixArray;
                Length = b & 0x0Fu;
                return true;
            }
            if (b == 0xCE && _pos + 5 <= _memory->Length()) {
                // Config and item ids are 28-bit hashes: the four-byte form is common too.
                const uint8_t* p = _memory->Data() + _pos + 1;
                _pos += 5;
                Type = TypePrefixes::UInt32;
                ValueUnsigned = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 8 | p[3];
                return true;
            }
        }
        return ReadHeader();
    }

    // Reads up to `count` raw bytes into buffer+offset; returns how many were read.
    size_t ReadValueRaw(uint8_t* buffer, size_t offset, size_t count);
    // Reads the `Length` bytes of the raw value just decoded; false when the input ends first.
    bool ReadRawInto(std::string& out);
    // Discards the `Length` bytes of the raw value just decoded; false when the input ends first.
    bool ReadRawString();
    // Discards `n` bytes; false when the input ends first (the stream is then at its end).
    bool SkipBytes(uint64_t n);

    bool IsSigned() const {
        return Type == TypePrefixes::PositiveFixNum || Type == TypePrefixes::NegativeFixNum || Type == TypePrefixes::Int8 ||
               Type == TypePrefixes::Int16 || Type == TypePrefixes::Int32;
    }
    bool IsUnsigned() const {
        return Type == TypePrefixes::PositiveFixNum || Type == TypePrefixes::UInt8 || Type == TypePrefixes::UInt16 ||
               Type == TypePrefixes::UInt32;
    }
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

    // While deferred, a memory stream's position is kept here and written back
    // only when deferral ends: the owner must not move the stream meanwhile.
    void SetDeferred(bool deferred);
    // Writes a kept position back to the stream.
    void Commit();

private:
    bool ReadHeader();
    int64_t Tell() {
        if (!_memory) return _stream->Position();
        if (!_cached) {
            _pos = _memory->Position();
            _cached = true;
        }
        return _pos;
    }
    void Seek(int64_t pos) {
        if (!_memory) return _stream->SetPosition(pos);
        _pos = pos;
        _cached = true;
        if (!_deferred) Commit();
    }
    size_t ReadBytes(uint8_t* dst, size_t n);
    void ReadExact(uint8_t* dst, size_t n);

    engine::Stream* _stream;
    // Set when the stream is in memory: bytes are then taken straight from its buffer.
    engine::MemoryStream* _memory;
    // The header of the value being decoded from a stream that is not in memory.
    uint8_t _tmp[9]{};
    int64_t _pos = 0;
    bool _cached = false;
    bool _deferred = false;
};

} // namespace metagen
