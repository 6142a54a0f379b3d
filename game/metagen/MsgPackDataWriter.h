#pragma once
// IDataWriter over MessagePack. Keeps, per open container, how many values it
// may still take, so a structure whose count and fields disagree is caught.
#include <vector>

#include "engine/core/Stream.h"
#include "game/metagen/IDataWriter.h"
#include "game/metagen/MsgPackWriter.h"

namespace metagen {

class MsgPackDataWriter final : public IDataWriter {
public:
    explicit MsgPackDataWriter(engine::Stream& stream);
    void reset(engine::Stream& stream);

    MetaIoError WriteI32(int32_t v) override;
    MetaIoError WriteU32(uint32_t v) override;
    MetaIoError WriteFloat(float v) override;
    MetaIoError WriteBool(bool v) override;
    MetaIoError WriteString(std::string_view v) override;
    MetaIoError BeginContainer(int32_t size) override;
    MetaIoError EndContainer() override;

    engine::Stream& stream() { return *_stream; }

private:
    MetaIoError decSpace();

    engine::Stream* _stream;
    MsgPackWriter _io;
    // Bottom entry: the top level, which takes exactly one value.
    std::vector<int32_t> _space;
};

} // namespace metagen
