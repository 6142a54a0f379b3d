#pragma once
// On the level's environment group: when the level starts, the floor, walls,
// aisles and signs below it (which never move) are merged into a few static
// batches, one per material and area, so the supermarket draws cheaply.
#include "engine/core/Behaviour.h"

namespace game {

class StaticEnvironment final : public engine::Behaviour {
    ENGINE_TYPE(StaticEnvironment)

public:
    static void Reflect(engine::Reflector& r);
    int Batches() const { return _batches; }

protected:
    void Start() override;

private:
    int _batches = 0;
};

} // namespace game
