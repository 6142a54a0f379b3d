#pragma once
// The place of a reward section's skip button while the player waits for
// it: a grey backing with a bar that fills over the wait, so the card never
// looks half-empty and the player sees the way on coming. The skip button,
// when it appears, covers it.
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace game {

class SkipButtonSlot : public engine::Behaviour {
    ENGINE_TYPE(SkipButtonSlot)
public:
    static void Reflect(engine::Reflector& r);

    // Empties the bar and fills it over `seconds` of game time.
    void Begin(float seconds);
    engine::Image* Fill() const { return _fill.Get(); }

private:
    engine::Ref<engine::Image> _fill;
};

} // namespace game
