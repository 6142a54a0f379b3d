/*
 * Aligns its object with a target every frame, or at once when Apply is called; without a target
 * it leaves the rotation alone.
 */
#include "game/gameplay/pile/LookAtComponent.h"

#include "engine/core/Reflection.h"

namespace game {

void LookAtComponent::Reflect(engine::Reflector& r) {
    r.Field("_target", &LookAtComponent::_target)
        .Field("_offset", &LookAtComponent::_offset)
        .Field("_offsetRotation", &LookAtComponent::_offsetRotation);
}
ENGINE_COMPONENT(LookAtComponent, engine::Behaviour)

void LookAtComponent::Apply() {
    if (!_target) return;
    engine::Transform& self = GetTransform();
    // The offset is subtracted: `d` runs from target position minus rotated offset to this object.
    engine::Vector3 d = engine::Vec3::Normalized(self.Position() - _target->Position() +
                                                 _target->Rotation() * _offset);
    engine::Quaternion look = engine::Quat::LookRotation(_target->Forward(), -d);
    self.SetRotation(look * _offsetRotation);
}

} // namespace game
