#include "game/ui/windows/market/ItemPreviewSpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_COMPONENT(ItemPreviewSpin, engine::Behaviour)

void ItemPreviewSpin::Reflect(engine::Reflector& r) { r.Field("_degreesPerSecond", &ItemPreviewSpin::_degreesPerSecond); }

// Unscaled time: the market may be open over a paused game.
void ItemPreviewSpin::Update() {
    engine::Transform& t = GetGameObject().GetTransform();
    t.SetLocalRotation(t.LocalRotation() * engine::Quat::Euler(engine::Vector3(0.f, _degreesPerSecond * engine::Time::UnscaledDeltaTime(), 0.f)));
}

} // namespace game
