#pragma once
// IDataReader over MessagePack. A stack of open containers tells a missing
// value (DATA_MISSING) from the end of the input (FAIL_READ), and closing a
// container skips whatever values were not read.
#include <vector>

#include "engine/core/Stream.h"
#include "game/metagen/IDataReader.h"
#include "game/metagen/MsgPackReader.h"

namespace metagen {

// Index of a container's last value and of its next value. 64-bit so that a
// lying 32-bit length cannot wrap the arithmetic.
struct ContainerPosition {
    explicit ContainerPosition(int64_t length) : max(length - 1), curr(0) {}
    int64_t max;
    int64_t curr;
};

class MsgPackDataReader final : public IDataReader {
public:
    // While a top-level container is open the reader keeps the stream's position
    // itself (written back when it closes, or on reset / setPos).
    explicit MsgPackDataReader(engine::Stream& stream);
    void reset(engine::Stream& stream);
    void setPos(int64_t pos);

    MetaIoError ReadI32(int32_t& v) override;
    MetaIoError ReadU32(uint32_t& v) override;
    MetaIoError ReadFloat(float& v) override;
    MetaIoError ReadBool(bool& v) override;
    MetaIoError ReadString(std::string& v) override;
    MetaIoError BeginContainer() override;
    MetaIoError GetContainerSize(int32_t& n) override;
    MetaIoError EndContainer() override;

    // Values left in the open container; negative when it is used up. At the
    // top level there is always one left: only the input's end limits reading.
    int64_t ContainerEntriesLeft() const { return _stack.empty() ? 0 : _stack.back().max - _stack.back().curr; }
    bool ContainerPositionValid() const { return ContainerEntriesLeft() >= 0; }
    void ContainerPositionMoveNext() {
        if (!_stack.empty()) ++_stack.back().curr;
    }
    // Reads and discards one whole value; false when the input ended inside it.
    bool SkipField();
    // Discards what follows the header just read: a string's bytes, a
    // container's elements. False when the input ended inside them.
    bool SkipContents();
    void SkipTrailingFields();

    engine::Stream& stream() { return *_stream; }
    MsgPackReader& io() { return _io; }

private:
    // Both warn "Got type: <kind>"; Mismatch also uses up the value just read.
    MetaIoError WrongKind();
    MetaIoError Mismatch();

    engine::Stream* _stream;
    MsgPackReader _io;
    std::vector<ContainerPosition> _stack;
};

} // namespace metagen
