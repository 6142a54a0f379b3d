// Raw bytes through the MessagePack reader: a save's DataSave and a
// configuration structure with polymorphic fields, both through SyncSafe.
#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "engine/core/MemoryStream.h"
#include "game/autogen/AllStructures.h"
#include "game/autogen/AutogenBundle.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataReader.h"

namespace {
template <class T>
void ReadAs(const uint8_t* data, size_t size) {
    auto ms = engine::MemoryStream::ReadOnlyView(std::span<const uint8_t>(data, size));
    metagen::MsgPackDataReader reader(ms);
    auto ctx = metagen::MetaSyncContext::NewForRead(game::AutogenBundle::createById, &reader);
    T value;
    (void)metagen::Meta::SyncSafe(ctx, value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet quiet;
    ReadAs<game::DataSave>(data, size);
    ReadAs<game::ConfLevelItemRewards>(data, size);
    return 0;
}
