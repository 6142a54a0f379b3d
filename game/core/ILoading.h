#pragma once
#include "engine/core/Routine.h"

namespace game {

// Something with an asynchronous load step (the SDK start-up, the time rewards).
class ILoading {
public:
    virtual ~ILoading() = default;
    virtual engine::Routine Load() = 0;
};

} // namespace game
