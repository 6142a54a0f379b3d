#pragma once
#include "engine/core/Routine.h"
#include "game/core/ILoading.h"

namespace game {

// The loading screen as the start routine drives it.
class ILoader {
public:
    virtual ~ILoader() = default;
    // Runs the target's load step to its end, then shows `progress` on the bar.
    virtual engine::Routine Load(ILoading* target, float progress) = 0;
    // Takes the loading screen away.
    virtual void Close() = 0;
};

} // namespace game
