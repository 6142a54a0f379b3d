/*
 * Empties the waiting bar and then tweens it to full over the given time.
 */
#include "game/ui/windows/rewards/SkipButtonSlot.h"

#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(SkipButtonSlot, engine::Behaviour)

void SkipButtonSlot::Reflect(engine::Reflector& r) { r.Field("_fill", &SkipButtonSlot::_fill); }

void SkipButtonSlot::Begin(float seconds) {
    engine::Image* fill = _fill.Get();
    if (!fill) return;
    fill->SetFillAmount(0.f);
    // A wait of zero or less has nothing to animate, so the bar is full at once.
    if (seconds <= 0.f) fill->SetFillAmount(1.f);
    else engine::Tweens::FillAmount(*fill, 1.f, seconds);
}

} // namespace game
