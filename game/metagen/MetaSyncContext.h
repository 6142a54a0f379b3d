#pragma once
// What a sync pass does (read or write) and through which reader or writer.
// Callees take it by const reference: nobody changes the caller's context.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/metagen/IDataReader.h"
#include "game/metagen/IDataWriter.h"
#include "game/metagen/IMetaStruct.h"

namespace metagen {

enum class MetaSyncContextOpts : int32_t { NONE = 0, USE_MASK = 1 };
enum class MetaSyncFieldOpts : int32_t { NONE = 0, SKIP_NOT_IN_MASK = 1, SKIP_OPTIONAL = 2 };

constexpr MetaSyncFieldOpts operator|(MetaSyncFieldOpts a, MetaSyncFieldOpts b) {
    return static_cast<MetaSyncFieldOpts>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(MetaSyncFieldOpts opts, MetaSyncFieldOpts flag) {
    return (static_cast<int32_t>(opts) & static_cast<int32_t>(flag)) != 0;
}
constexpr bool HasFlag(MetaSyncContextOpts opts, MetaSyncContextOpts flag) {
    return (static_cast<int32_t>(opts) & static_cast<int32_t>(flag)) != 0;
}

// Makes an empty structure for a class id, or nothing for an unknown id.
using MetaFactory = std::function<std::shared_ptr<IMetaStruct>(uint32_t)>;

class MetaSyncContext {
public:
    bool is_read = false;
    IDataReader* reader = nullptr;
    IDataWriter* writer = nullptr;
    MetaFactory factory;
    MetaSyncContextOpts opts = MetaSyncContextOpts::NONE;
    // Keeps alive the stream, reader and writer a context was built over (deep copies).
    std::shared_ptr<void> owned;

    static MetaSyncContext NewForRead(MetaFactory factory, IDataReader* reader,
                                      MetaSyncContextOpts opts = MetaSyncContextOpts::NONE);
    static MetaSyncContext NewForWrite(IDataWriter* writer, MetaSyncContextOpts opts = MetaSyncContextOpts::NONE);

    bool CanReadField(MetaSyncFieldOpts o) const { return is_read && !HasFlag(o, MetaSyncFieldOpts::SKIP_NOT_IN_MASK); }
    bool CanWriteField(MetaSyncFieldOpts o) const { return !is_read && !HasFlag(o, MetaSyncFieldOpts::SKIP_NOT_IN_MASK); }
    bool IsMaskUsed() const { return HasFlag(opts, MetaSyncContextOpts::USE_MASK); }
};

} // namespace metagen
