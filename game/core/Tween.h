#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace game {

class Tween {
public:
    // Calls `update` once per frame with the elapsed fraction: 0 first and
    // exactly 1 last (only 1 when time <= 0).
    static engine::Routine Animate(float time, std::function<void(float)> update);
};

} // namespace game
