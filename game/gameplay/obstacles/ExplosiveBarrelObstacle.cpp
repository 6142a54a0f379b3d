#include "game/gameplay/obstacles/ExplosiveBarrelObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/gameplay/obstacles/EffectSpawner.h"
#include "game/services/Sound.h"

namespace game {

void ExplosiveBarrelObstacle::Reflect(engine::Reflector& r) { r.Field("_vfx", &ExplosiveBarrelObstacle::_vfx); }
ENGINE_COMPONENT(ExplosiveBarrelObstacle, BaseObstacle)

void ExplosiveBarrelObstacle::OnCollidePlayer(PlayerCharacter&) {
    Sound::Play("ExplosionRocket");
    if (const engine::GameObject* vfx = _vfx.Get())
        EffectSpawner::Spawn(vfx, GetTransform().Position() + engine::Vec3::up, vfx->GetTransform().Rotation());
    // Gone at the end of the frame: the hit is still counted against this obstacle.
    engine::World::Destroy(&GetGameObject());
}

} // namespace game
