#pragma once
// Hooks the physics world into the frame: one step per fixed step, contacts
// delivered right after; everything leaves the world at shutdown.
#include "engine/platform/Subsystem.h"

namespace engine {

class PhysicsSystem final : public Subsystem {
public:
    // Reads the game's physics settings (Physics::ApplySettings).
    void OnStart(const EngineOptions& options) override;
    void OnFixedStep(float dt) override;
    void OnShutdown() override;
};

} // namespace engine
