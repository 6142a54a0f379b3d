#include "game/metagen/MsgPackDataReader.h"

#include <string>

#include "game/metagen/Meta.h"

namespace metagen {

MsgPackDataReader::MsgPackDataReader(engine::Stream& stream) : _stream(&stream), _io(stream) { reset(stream); }

void MsgPackDataReader::reset(engine::Stream& stream) {
    _io.SetDeferred(false);
    _stream = &stream;
    _stack.clear();
    _io = MsgPackReader(stream);
}

void MsgPackDataReader::setPos(int64_t pos) {
    _io.SetDeferred(false);
    _stream->SetPosition(pos);
    _stack.clear();
}

MetaIoError MsgPackDataReader::WrongKind() {
    Meta::LogWarn(std::string("Got type: ") + TypePrefixesName(_io.Type));
    return MetaIoError::TYPE_DONT_MATCH;
}

MetaIoError MsgPackDataReader::Mismatch() {
    WrongKind();
    // The refused value is used up whole, its string bytes and container
    // elements included, and counted like a value that was read: the next
    // read starts at the next value, never inside this one.
    SkipContents();
    ContainerPositionMoveNext();
    return MetaIoError::TYPE_DONT_MATCH;
}

MetaIoError MsgPackDataReader::ReadI32(int32_t& v) {
    v = 0;
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (_io.IsSigned()) {
        v = _io.ValueSigned;
    } else if (_io.IsUnsigned()) {
        v = static_cast<int32_t>(_io.ValueUnsigned);
    } else {
        return Mismatch();
    }
    ContainerPositionMoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadU32(uint32_t& v) {
    v = 0;
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (_io.IsUnsigned()) {
        v = _io.ValueUnsigned;
    } else if (_io.IsSigned()) {
        v = static_cast<uint32_t>(_io.ValueSigned);
    } else {
        return Mismatch();
    }
    ContainerPositionMoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadBool(bool& v) {
    v = false;
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (_io.IsBoolean()) {
        v = _io.ValueBoolean;
    } else if (_io.IsUnsigned()) {
        v = _io.ValueUnsigned != 0;
    } else if (_io.IsSigned()) {
        v = _io.ValueSigned != 0;
    } else {
        return Mismatch();
    }
    ContainerPositionMoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadFloat(float& v) {
    v = 0;
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (_io.IsUnsigned()) {
        v = static_cast<float>(_io.ValueUnsigned);
    } else if (_io.IsSigned()) {
        v = static_cast<float>(_io.ValueSigned);
    } else if (_io.Type == TypePrefixes::Double) {
        v = static_cast<float>(_io.ValueDouble);
    } else if (_io.Type == TypePrefixes::Float) {
        v = _io.ValueFloat;
    } else {
        return Mismatch();
    }
    ContainerPositionMoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadString(std::string& v) {
    v.clear();
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (!_io.IsRaw()) return Mismatch();
    if (!_io.ReadRawInto(v)) return MetaIoError::FAIL_READ;
    ContainerPositionMoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::BeginContainer() {
    if (ContainerEntriesLeft() < 0) return MetaIoError::DATA_MISSING;
    if (!_io.Read()) return MetaIoError::FAIL_READ;
    if (!_io.IsArray()) return Mismatch();
    // Inside a top-level container the position lives in the reader; it is
    // written back to the stream when that container closes.
    if (_stack.empty()) _io.SetDeferred(true);
    _stack.emplace_back(static_cast<int64_t>(_io.Length));
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::GetContainerSize(int32_t& n) {
    n = 0;
    // Looks at the value already read: nothing is consumed here.
    if (!_io.IsArray()) return WrongKind();
    // A length past what an int32 counts cannot be real input: report it as cut short.
    if (_io.Length > static_cast<uint32_t>(INT32_MAX)) return MetaIoError::FAIL_READ;
    n = static_cast<int32_t>(_io.Length);
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::EndContainer() {
    if (_stack.empty()) return MetaIoError::ARRAY_STACK_IS_EMPTY;
    if (ContainerEntriesLeft() >= 0) SkipTrailingFields();
    _stack.pop_back();
    ContainerPositionMoveNext();
    if (_stack.empty()) _io.SetDeferred(false);
    return MetaIoError::NONE;
}

bool MsgPackDataReader::SkipField() {
    if (!_io.Read()) return false;
    return SkipContents();
}

bool MsgPackDataReader::SkipContents() {
    // Counted, not recursive: deeply nested input cannot exhaust the stack.
    uint64_t pending = 0;
    for (;;) {
        if (_io.IsArray()) {
            pending += _io.Length;
        } else if (_io.IsMap()) {
            pending += 2ull * _io.Length;
        } else if (_io.IsRaw()) {
            if (!_io.ReadRawString()) return false;
        }
        if (pending == 0) return true;
        if (!_io.Read()) return false;
        --pending;
    }
}

void MsgPackDataReader::SkipTrailingFields() {
    while (ContainerEntriesLeft() >= 0) {
        // At the end of the input nothing more can be skipped; stop rather than spin.
        if (!SkipField()) return;
        ContainerPositionMoveNext();
    }
}

} // namespace metagen
