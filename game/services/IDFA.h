#pragma once
#include "engine/core/Routine.h"

namespace game {

// The tracking-consent step the start routine waits for: one frame on this
// build's platforms.
class IDFA {
public:
    engine::Routine Wait();
    bool IOS145OrNewer() const { return false; }

private:
    float _ios14dot5 = 14.5f;
};

} // namespace game
