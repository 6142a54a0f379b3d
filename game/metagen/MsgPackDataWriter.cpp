/*
 * Writes values through MsgPackWriter while a stack of remaining counts checks that a container
 * gets as many values as its header declared. BeginContainer takes one place in the parent and
 * pushes the new count, and EndContainer pops it. The scalar writers emit their bytes before the
 * count is checked, so an error from them does not mean the stream is unchanged.
 */
#include "game/metagen/MsgPackDataWriter.h"

#include "engine/core/Exceptions.h"

namespace metagen {

MsgPackDataWriter::MsgPackDataWriter(engine::Stream& stream) : _stream(&stream), _io(stream) { reset(stream); }

void MsgPackDataWriter::reset(engine::Stream& stream) {
    _stream = &stream;
    _io = MsgPackWriter(stream);
    _space.clear();
    _space.push_back(1);
}

MetaIoError MsgPackDataWriter::decSpace() {
    if (_space.empty()) return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
    int32_t& left = _space.back();
    if (left >= 1) {
        --left;
        return MetaIoError::NONE;
    }
    // A full container's entry is dropped, as a pop without a push would.
    _space.pop_back();
    return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
}

MetaIoError MsgPackDataWriter::BeginContainer(int32_t size) {
    if (size < 0) throw engine::ArgumentOutOfRangeException("size", "A container cannot hold a negative number of values.");
    // The container is itself one value of its parent, so the parent's count is charged first; if
    // that fails, neither the header nor a new count is added.
    MetaIoError e = decSpace();
    if (e == MetaIoError::NONE) {
        _space.push_back(size);
        _io.WriteArrayHeader(static_cast<uint32_t>(size));
    }
    return e;
}

MetaIoError MsgPackDataWriter::EndContainer() {
    // The bottom entry stands for the top level and is not a container, so closing needs at least
    // two entries.
    if (_space.size() < 2) return MetaIoError::ARRAY_STACK_IS_EMPTY;
    int32_t left = _space.back();
    _space.pop_back();
    return left != 0 ? MetaIoError::HAS_LEFT_SPACE : MetaIoError::NONE;
}

MetaIoError MsgPackDataWriter::WriteI32(int32_t v) {
    _io.WriteI32(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteU32(uint32_t v) {
    _io.WriteU32(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteFloat(float v) {
    _io.WriteFloat(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteBool(bool v) {
    _io.WriteBool(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteString(std::string_view v) {
    _io.WriteString(v);
    return decSpace();
}

} // namespace metagen
