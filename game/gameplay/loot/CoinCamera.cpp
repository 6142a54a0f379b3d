/*
 * Start builds one reusable sequence on the view, and RotateView restarts that same sequence
 * instead of building another.
 */
#include "game/gameplay/loot/CoinCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void CoinCamera::Reflect(engine::Reflector& r) { r.Field("view", &CoinCamera::view); }
ENGINE_COMPONENT(CoinCamera, engine::Behaviour)

void CoinCamera::Start() {
    if (!view) return;
    _animation = engine::Tweens::NewSequence();
    _animation.Append(engine::Tweens::LocalRotate(*view, {0.f, 360.f, 0.f}, 0.6f, engine::RotateMode::LocalAxisAdd));
    _animation.Join(engine::Tweens::PunchScale(*view, engine::Vector3(0.5f), 0.4f, 10, 1.f));
    // With auto-kill left on, the Complete call below would end the sequence for good and
    // RotateView would have nothing to restart.
    _animation.SetAutoKill(false).SetTarget(view.Get());
    _animation.Complete();
}

void CoinCamera::RotateView() { _animation.Restart(); }

} // namespace game
