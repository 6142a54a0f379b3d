#pragma once
// Advances every live animator once per frame (game time, or real time for
// animators that ask for it), then solves the arm IK bodies on the pose the
// animators wrote. An exception from a clip event ends only that animator's
// step and is logged.
#include "engine/platform/Subsystem.h"

namespace engine {

class AnimationSystem final : public Subsystem {
public:
    int Order() const override { return 100; } // after tweens
    void OnAnimate(float dt, float unscaledDt) override;
};

} // namespace engine
