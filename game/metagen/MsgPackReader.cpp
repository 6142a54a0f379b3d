#include "game/metagen/MsgPackReader.h"

#include <algorithm>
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

size_t MsgPackReader::ReadBytes(uint8_t* dst, size_t n) {
    if (_memory) {
        int64_t pos = _memory->Position();
        int64_t len = _memory->Length();
        if (pos >= len) return 0;
        size_t k = std::min(n, static_cast<size_t>(len - pos));
        std::memcpy(dst, _memory->Data() + pos, k);
        _memory->SetPosition(pos + static_cast<int64_t>(k));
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

uint64_t MsgPackReader::ReadBigEndian(int bytes) {
    ReadExact(_tmp, static_cast<size_t>(bytes));
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | _tmp[i];
    return v;
}

bool MsgPackReader::IsSigned() const {
    switch (Type) {
    case TypePrefixes::PositiveFixNum:
    case TypePrefixes::NegativeFixNum:
    case TypePrefixes::Int8:
    case TypePrefixes::Int16:
    case TypePrefixes::Int32: return true;
    default: return false;
    }
}

bool MsgPackReader::IsUnsigned() const {
    switch (Type) {
    case TypePrefixes::PositiveFixNum:
    case TypePrefixes::UInt8:
    case TypePrefixes::UInt16:
    case TypePrefixes::UInt32: return true;
    default: return false;
    }
}

bool MsgPackReader::Read() {
    uint8_t b;
    if (ReadBytes(&b, 1) != 1) return false;
    if (b <= 0x7F) {
        Type = TypePrefixes::PositiveFixNum;
        ValueUnsigned = b;
        ValueSigned = b;
        return true;
    }
    if (b >= 0xE0) {
        Type = TypePrefixes::NegativeFixNum;
        ValueSigned = static_cast<int8_t>(b);
        return true;
    }
    if (b <= 0x8F) {
        Type = TypePrefixes::FixMap;
        Length = b & 0x0Fu;
        return true;
    }
    if (b <= 0x9F) {
        Type = TypePrefixes::FixArray;
        Length = b & 0x0Fu;
        return true;
    }
    if (b <= 0xBF) {
        Type = TypePrefixes::FixRaw;
        Length = b & 0x1Fu;
        return true;
    }
    switch (b) {
    case 0xC0: Type = TypePrefixes::Nil; return true;
    case 0xC2:
    case 0xC3:
        Type = static_cast<TypePrefixes>(b);
        ValueBoolean = b == 0xC3;
        return true;
    case 0xCA:
        Type = TypePrefixes::Float;
        ValueFloat = std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(4)));
        return true;
    case 0xCB:
        Type = TypePrefixes::Double;
        ValueDouble = std::bit_cast<double>(ReadBigEndian(8));
        return true;
    case 0xCC: Type = TypePrefixes::UInt8; ValueUnsigned = static_cast<uint32_t>(ReadBigEndian(1)); return true;
    case 0xCD: Type = TypePrefixes::UInt16; ValueUnsigned = static_cast<uint32_t>(ReadBigEndian(2)); return true;
    case 0xCE: Type = TypePrefixes::UInt32; ValueUnsigned = static_cast<uint32_t>(ReadBigEndian(4)); return true;
    case 0xCF: Type = TypePrefixes::UInt64; ValueUnsigned64 = ReadBigEndian(8); return true;
    case 0xD0: Type = TypePrefixes::Int8; ValueSigned = static_cast<int8_t>(ReadBigEndian(1)); return true;
    case 0xD1: Type = TypePrefixes::Int16; ValueSigned = static_cast<int16_t>(ReadBigEndian(2)); return true;
    case 0xD2: Type = TypePrefixes::Int32; ValueSigned = static_cast<int32_t>(ReadBigEndian(4)); return true;
    case 0xD3: Type = TypePrefixes::Int64; ValueSigned64 = static_cast<int64_t>(ReadBigEndian(8)); return true;
    case 0xDA: Type = TypePrefixes::Raw16; Length = static_cast<uint32_t>(ReadBigEndian(2)); return true;
    case 0xDB: Type = TypePrefixes::Raw32; Length = static_cast<uint32_t>(ReadBigEndian(4)); return true;
    case 0xDC: Type = TypePrefixes::Array16; Length = static_cast<uint32_t>(ReadBigEndian(2)); return true;
    case 0xDD: Type = TypePrefixes::Array32; Length = static_cast<uint32_t>(ReadBigEndian(4)); return true;
    case 0xDE: Type = TypePrefixes::Map16; Length = static_cast<uint32_t>(ReadBigEndian(2)); return true;
    case 0xDF: Type = TypePrefixes::Map32; Length = static_cast<uint32_t>(ReadBigEndian(4)); return true;
    default: break;
    }
    throw engine::FormatException(engine::Format("Unsupported MessagePack prefix: {0}", static_cast<int>(b)));
}

size_t MsgPackReader::ReadValueRaw(uint8_t* buffer, size_t offset, size_t count) { return ReadBytes(buffer + offset, count); }

bool MsgPackReader::ReadRawInto(std::string& out) {
    out.clear();
    if (_stream->CanSeek()) {
        // A declared length is checked against what is there before room is made for it.
        int64_t left = _stream->Length() - _stream->Position();
        if (left < static_cast<int64_t>(Length)) {
            SkipBytes(Length);
            return false;
        }
        out.resize(Length);
        if (ReadBytes(reinterpret_cast<uint8_t*>(out.data()), Length) == Length) return true;
        out.clear();
        return false;
    }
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
        int64_t pos = _stream->Position();
        int64_t len = _stream->Length();
        uint64_t left = pos < len ? static_cast<uint64_t>(len - pos) : 0;
        if (n > left) {
            _stream->SetPosition(std::max(pos, len));
            return false;
        }
        _stream->SetPosition(pos + static_cast<int64_t>(n));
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
