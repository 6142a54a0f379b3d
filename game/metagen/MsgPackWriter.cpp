/*
 * Encodes single values by choosing a prefix from the value's size, building prefix and big-endian
 * payload in _tmp and sending them in one Write. Array and raw headers only announce a count, and
 * the caller must then supply exactly that many values or bytes.
 */
#include "game/metagen/MsgPackWriter.h"

#include <bit>
#include <cstring>

namespace metagen {

void MsgPackWriter::PutPrefixed(uint8_t prefix, uint32_t value, int bytes) {
    _tmp[0] = prefix;
    // Highest byte first: 300 in two bytes gives 300 >> 8 = 0x01, then 0x2C once the cast drops
    // the upper bits.
    for (int i = 0; i < bytes; ++i) _tmp[1 + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
    Put(static_cast<size_t>(1 + bytes));
}

void MsgPackWriter::WriteU32(uint32_t v) {
    if (v <= 127) {
        _tmp[0] = static_cast<uint8_t>(v);
        Put(1);
    } else if (v <= 0xFF) {
        PutPrefixed(0xCC, v, 1);
    } else if (v <= 0xFFFF) {
        PutPrefixed(0xCD, v, 2);
    } else {
        PutPrefixed(0xCE, v, 4);
    }
}

void MsgPackWriter::WriteI32(int32_t v) {
    // The two's complement pattern is kept so that its low bytes can be written as they are: -100
    // is 0xFFFFFF9C and goes out as 0xD0 0x9C.
    uint32_t bits = static_cast<uint32_t>(v);
    if (v >= -32 && v <= 127) {
        // Positive and negative fixnums are the value's own low byte.
        _tmp[0] = static_cast<uint8_t>(bits);
        Put(1);
    } else if (v >= -128 && v < -32) {
        PutPrefixed(0xD0, bits, 1);
    } else if (v >= -32768 && v <= 32767) {
        // Values from 128 to 255 come here too, because a signed byte ends at 127: 200 becomes
        // 0xD1 0x00 0xC8.
        PutPrefixed(0xD1, bits, 2);
    } else {
        PutPrefixed(0xD2, bits, 4);
    }
}

void MsgPackWriter::WriteBool(bool v) {
    _tmp[0] = v ? 0xC3 : 0xC2;
    Put(1);
}

void MsgPackWriter::WriteFloat(float v) { PutPrefixed(0xCA, std::bit_cast<uint32_t>(v), 4); }

void MsgPackWriter::WriteRawHeader(uint32_t n) {
    if (n < 32) {
        _tmp[0] = static_cast<uint8_t>(0xA0 + n);
        Put(1);
    } else if (n < 65536) {
        PutPrefixed(0xDA, n, 2);
    } else {
        PutPrefixed(0xDB, n, 4);
    }
}

void MsgPackWriter::WriteArrayHeader(uint32_t n) {
    if (n < 16) {
        _tmp[0] = static_cast<uint8_t>(0x90 + n);
        Put(1);
    } else if (n < 65536) {
        PutPrefixed(0xDC, n, 2);
    } else {
        PutPrefixed(0xDD, n, 4);
    }
}

void MsgPackWriter::WriteString(std::string_view utf8) {
    // The header counts bytes, not characters; an empty string is the single byte 0xA0.
    WriteRawHeader(static_cast<uint32_t>(utf8.size()));
    if (!utf8.empty()) _stream->Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

} // namespace metagen
