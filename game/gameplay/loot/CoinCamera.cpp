#include "game/gameplay/loot/CoinCamera.h"

#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_COMPONENT(CoinCamera, engine::Behaviour)

void CoinCamera::Reflect(engine::Reflector& r) { r.Field("view", &CoinCamera::view); }

void CoinCamera::Start() { Build(); }

void CoinCamera::Build() {
    if (_animation.IsActive() || !view) return;
    _animation = engine::Tweens::NewSequence();
    _animation.Append(engine::Tweens::LocalRotate(*view, {0.f, 360.f, 0.f}, 0.6f, engine::RotateMode::FastBeyond360)
                          .SetRelative());
    _animation.Join(engine::Tweens::PunchScale(*view, engine::Vector3(0.5f), 0.4f, 10, 1.f));
    _animation.SetAutoKill(false);
    _animation.Complete();
}

void CoinCamera::RotateView() {
    Build();
    _animation.Restart();
}

void CoinCamera::OnDestroy() { _animation.Kill(); }

} // namespace game
