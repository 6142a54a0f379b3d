/*
 * Decodes MessagePack headers into the reader's public fields and copies or skips the raw bytes
 * that may follow. ReadHeader sets Type and the fields which that kind uses, so the other value
 * fields still hold what earlier reads left in them. After a raw header the caller goes on with
 * ReadRawInto or ReadRawString, which take their byte count from Length. Memory streams are read
 * from their buffer through a kept position, other streams through Read calls, and Tell and Seek
 * hide the difference.
 */
#include "game/metagen/MsgPackReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/core/Exceptions.h"
#include "engine/core/StringFormat.h"

namespace metagen {

const char* TypePrefixesName(TypePrefixes t) {
    switch (t) {
    case TypePrefixes::PositiveFixNum: return "PositiveFixNum";
    case TypePrefixes::FixMap: return "FixMap";
    case TypePrefixes::FixArray: return "FixArray";
    case TypePrefixes::FixRaw: return "FixRaw";
    case TypePrefixes::Nil: return "Nil";
    case TypePrefixes::False: return "False";
    case TypePrefixes::True: return "True";
    case TypePrefixes::Float: return "Float";
    case TypePrefixes::Double: return "Double";
    case TypePrefixes::UInt8: return "UInt8";
    case TypePrefixes::UInt16: return "UInt16";
    case TypePrefixes::UInt32: return "UInt32";
    case TypePrefixes::UInt64: return "UInt64";
    case TypePrefixes::Int8: return "Int8";
    case TypePrefixes::Int16: return "Int16";
    case TypePrefixes::Int32: return "Int32";
    case TypePrefixes::Int64: return "Int64";
    case TypePrefixes::Raw16: return "Raw16";
    case TypePrefixes::Raw32: return "Raw32";
    case TypePrefixes::Array16: return "Array16";
    case TypePrefixes::Array32: return "Array32";
    case TypePrefixes::Map16: return "Map16";
    case TypePrefixes::Map32: return "Map32";
    case TypePrefixes::NegativeFixNum: return "NegativeFixNum";
    }
    return "Unknown";
}

MsgPackReader::MsgPackReader(engine::Stream& stream)
    : _stream(&stream), _memory(dynamic_cast<engine::MemoryStream*>(&stream)) {}

void MsgPackReader::SetDeferred(bool deferred) {
    _deferred = deferred;
    if (!deferred) Commit();
}

void MsgPackReader::Commit() {
    if (_memory && _cached) _memory->SetPosition(_pos);
    // Clearing the flag makes the next Tell ask the stream again, so a move made by the stream's
    // owner after this point is noticed.
    _cached = false;
}

// A result below n means the input has ended: short reads from a stream are repeated until one
// returns 0.
size_t MsgPackReader::ReadBytes(uint8_t* dst, size_t n) {
    if (_memory) {
        int64_t pos = Tell();
        int64_t len = _memory->Length();
        if (pos >= len) return 0;
        size_t k = std::min(n, static_cast<size_t>(len - pos));
        std::memcpy(dst, _memory->Data() + pos, k);
        Seek(pos + static_cast<int64_t>(k));
        return k;
    }
    size_t got = 0;
    while (got < n) {
        size_t r = _stream->Read(std::span<uint8_t>(dst + got, n - got));
        if (r == 0) break;
        got += r;
    }
    return got;
}

void MsgPackReader::ReadExact(uint8_t* dst, size_t n) {
    if (ReadBytes(dst, n) != n) throw engine::FormatException("MessagePack value header is cut short");
}

namespace {
// Bytes that follow each prefix in its header; -1 for a prefix outside the table.
constexpr std::array<int8_t, 256> HEADER_BYTES = [] {
    // Zero is right for prefixes below 0xC0 and from 0xE0 up, which carry their value or length in
    // the prefix byte itself.
    std::array<int8_t, 256> t{};
    // This range starts out refused and the lists below admit the known prefixes; 0xC1, 0xC4 to
    // 0xC9 and 0xD4 to 0xD9 keep -1.
    for (int b = 0xC0; b < 0xE0; ++b) t[static_cast<size_t>(b)] = -1;
    for (int b : {0xC0, 0xC2, 0xC3}) t[static_cast<size_t>(b)] = 0;
    for (int b : {0xCC, 0xD0}) t[static_cast<size_t>(b)] = 1;
    for (int b : {0xCD, 0xD1, 0xDA, 0xDC, 0xDE}) t[static_cast<size_t>(b)] = 2;
    for (int b : {0xCA, 0xCE, 0xD2, 0xDB, 0xDD, 0xDF}) t[static_cast<size_t>(b)] = 4;
    for (int b : {0xCB, 0xCF, 0xD3}) t[static_cast<size_t>(b)] = 8;
    return t;
}();

inline int HeaderBytes(uint8_t b) { return HEADER_BYTES[b]; }

// Header payloads are 1, 2, 4 or 8 bytes: one fixed-size load each.
inline uint64_t BigEndian(const uint8_t* p, int bytes) {
    switch (bytes) {
    case 1: return p[0];
    case 2: return static_cast<uint64_t>(p[0]) << 8 | p[1];
    case 4: {
        uint32_t v;
        // Copied rather than loaded through a cast pointer, because p may sit at any offset in the
        // buffer and need not be aligned.
        std::memcpy(&v, p, 4);
        // MessagePack numbers are big-endian, so a little-endian machine has to swap: the bytes 00
        // 01 00 00 load as 0x00000100 and become 0x00010000, which is 65536.
        return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
    }
    default: {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
    }
    }
}
} // namespace

// Input that ends between two values gives false; input that ends inside a header throws.
bool MsgPackReader::ReadHeader() {
    // The header is gathered first (straight from the buffer for memory
    // streams), then decoded: one position update per value.
    const uint8_t* p;
    int extra;
    if (_memory) {
        int64_t pos = Tell();
        int64_t len = _memory->Length();
        if (pos >= len) return false;
        p = _memory->Data() + pos;
        extra = HeaderBytes(p[0]);
        if (extra < 0) {
            // The refused prefix is stepped over before the throw below, just as the other branch
            // has used it up by reading it.
            Seek(pos + 1);
        } else if (len - pos - 1 < extra) {
            // Example: 0xCE needs 4 more bytes; with 3 left the position goes to the end, where
            // ReadExact would also have left a stream.
            Seek(len);
            throw engine::FormatException("MessagePack value header is cut short");
        } else {
            // Prefix and payload are passed in one move, 3 bytes for 0xCD; p still points at the
            // prefix for the decoding below.
            Seek(pos + 1 + extra);
        }
    } else {
        if (ReadBytes(_tmp, 1) != 1) return false;
        extra = HeaderBytes(_tmp[0]);
        if (extra > 0) ReadExact(_tmp + 1, static_cast<size_t>(extra));
        p = _tmp;
    }
    uint8_t b = p[0];
    if (extra < 0) throw engine::FormatException(engine::Format("Unsupported MessagePack prefix: {0}", static_cast<int>(b)));
    const uint8_t* v = p + 1;
    if (b <= 0x7F) {
        Type = TypePrefixes::PositiveFixNum;
        // This kind counts as both signed and unsigned, so both fields are filled and a caller may
        // test for either first.
        ValueUnsigned = b;
        ValueSigned = b;
    } else if (b >= 0xE0) {
        Type = TypePrefixes::NegativeFixNum;
        // Taken as a signed byte, 0xE0 to 0xFF are -32 to -1.
        ValueSigned = static_cast<int8_t>(b);
    } else if (b <= 0x8F) {
        Type = TypePrefixes::FixMap;
        // For maps Length counts key and value pairs, not single values: 0x83 announces 3 pairs,
        // so 6 values follow.
        Length = b & 0x0Fu;
    } else if (b <= 0x9F) {
        Type = TypePrefixes::FixArray;
        Length = b & 0x0Fu;
    } else if (b <= 0xBF) {
        Type = TypePrefixes::FixRaw;
        Length = b & 0x1Fu;
    } else {
        // From 0xC0 to 0xDF the enumerators equal the prefix bytes, so a cast is enough; bytes
        // without an enumerator were refused above.
        Type = static_cast<TypePrefixes>(b);
        switch (b) {
        case 0xC2:
        case 0xC3: ValueBoolean = b == 0xC3; break;
        case 0xCA: ValueFloat = std::bit_cast<float>(static_cast<uint32_t>(BigEndian(v, 4))); break;
        case 0xCB: ValueDouble = std::bit_cast<double>(BigEndian(v, 8)); break;
        case 0xCC:
        case 0xCD:
        case 0xCE: ValueUnsigned = static_cast<uint32_t>(BigEndian(v, extra)); break;
        // The 64-bit kinds have their own fields and are left out of IsUnsigned and IsSigned, so a
        // caller must check Type to find them.
        case 0xCF: ValueUnsigned64 = BigEndian(v, 8); break;
        // The cast to the narrow type comes first so that the sign is extended: 0xFF gives -1, not
        // 255.
        case 0xD0: ValueSigned = static_cast<int8_t>(v[0]); break;
        case 0xD1: ValueSigned = static_cast<int16_t>(BigEndian(v, 2)); break;
        case 0xD2: ValueSigned = static_cast<int32_t>(BigEndian(v, 4)); break;
        case 0xD3: ValueSigned64 = static_cast<int64_t>(BigEndian(v, 8)); break;
        case 0xDA:
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF: Length = static_cast<uint32_t>(BigEndian(v, extra)); break;
        default: break; // Nil
        }
    }
    return true;
}

// Length is not consulted here: the caller must keep count within the raw value, or the bytes of
// the next value are taken too.
size_t MsgPackReader::ReadValueRaw(uint8_t* buffer, size_t offset, size_t count) { return ReadBytes(buffer + offset, count); }

// On failure out is empty, never part of the string.
bool MsgPackReader::ReadRawInto(std::string& out) {
    out.clear();
    if (_stream->CanSeek()) {
        // A declared length is checked against what is there before room is made for it.
        int64_t left = _stream->Length() - Tell();
        if (left < static_cast<int64_t>(Length)) {
            // SkipBytes meets the same shortage and moves to the end, so the next Read reports the
            // end instead of decoding string bytes as headers.
            SkipBytes(Length);
            return false;
        }
        out.resize(Length);
        if (ReadBytes(reinterpret_cast<uint8_t*>(out.data()), Length) == Length) return true;
        out.clear();
        return false;
    }
    // Without a length to check against, the string grows only as bytes arrive, so a huge declared
    // Length reserves nothing in advance.
    uint8_t buf[256];
    uint32_t need = Length;
    while (need > 0) {
        size_t step = std::min<size_t>(need, sizeof buf);
        size_t r = ReadBytes(buf, step);
        out.append(reinterpret_cast<const char*>(buf), r);
        need -= static_cast<uint32_t>(r);
        if (r < step) {
            out.clear();
            return false;
        }
    }
    return true;
}

bool MsgPackReader::ReadRawString() { return SkipBytes(Length); }

bool MsgPackReader::SkipBytes(uint64_t n) {
    if (_stream->CanSeek()) {
        int64_t pos = Tell();
        int64_t len = _stream->Length();
        // A position at or past the end counts as 0 left; the plain difference could be negative
        // and turn into a huge unsigned number.
        uint64_t left = pos < len ? static_cast<uint64_t>(len - pos) : 0;
        if (n > left) {
            // The larger of the two is used so that a position already past the end is not moved
            // back.
            Seek(std::max(pos, len));
            return false;
        }
        Seek(pos + static_cast<int64_t>(n));
        return true;
    }
    uint8_t buf[256];
    while (n > 0) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(n, sizeof buf));
        size_t r = ReadBytes(buf, step);
        n -= r;
        if (r < step) return false;
    }
    return true;
}

} // namespace metagen
