/*
 * Drives a callback from accumulated frame time, suspending between calls.
 */
#include "game/core/Tween.h"

#include "engine/core/Time.h"

namespace game {

engine::Routine Tween::Animate(float time, std::function<void(float)> update) {
    float timer = 0.f;
    while (timer < time) {
        update(timer / time);
        co_await engine::NextFrame();
        timer += engine::Time::DeltaTime();
    }
    // Overshoot stays hidden: with a time of 1, a timer going from 0.9 to 1.1 reports 0.9 and then
    // 1.
    update(1.f);
}

} // namespace game
