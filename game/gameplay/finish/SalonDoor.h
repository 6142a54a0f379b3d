#pragma once
// A pair of swinging doors across the track: the runner's first touch fires
// "IsOpen" and switches the door's trigger off, so it opens once.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace game {

class SalonDoor : public engine::Behaviour {
    ENGINE_TYPE(SalonDoor)

public:
    static const int IS_OPEN;

    static void Reflect(engine::Reflector& r);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
};

} // namespace game
