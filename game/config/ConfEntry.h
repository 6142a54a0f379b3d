#pragma once
// One row of the bundle's entry table, and its decoded structure once resolved.
#include <cstdint>
#include <memory>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfBase.h"

namespace game {

class ConfEntry {
public:
    static constexpr uint32_t FMT_BIN = 0;
    static constexpr uint32_t FMT_LZ4 = 1;
    static constexpr uint32_t FMT_FILE_REF = 2;
    static constexpr uint32_t FMT_LZ4_REF = 3;

    static constexpr uint8_t ST_UNRESOLVED = 0;
    static constexpr uint8_t ST_RESOLVED = 1;
    static constexpr uint8_t ST_MARK_RELEASED = 2;

    uint32_t format = FMT_BIN;
    uint32_t id = 0;
    uint32_t class_id = 0;
    // Absolute position of the payload in the bundle.
    int64_t stream_pos = 0;
    int32_t stream_size = 0;
    std::shared_ptr<ConfBase> _conf;
    uint8_t status = ST_UNRESOLVED;
    // CRC-32 of the string id as the table gives it; 0 for none.
    uint32_t strid = 0;

    const AutogenType* class_type() const { return AutogenBundle::id2type(class_id); }
};

} // namespace game
