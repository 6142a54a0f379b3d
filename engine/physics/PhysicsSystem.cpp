/*
 * Connects physics to the engine's life cycle: settings are loaded at start-up, the world advances
 * once per fixed step, and shutdown resets it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSystem::OnStart(const EngineOptions&) {
    auto bytes = Resources::ReadBytes("physics.json");
    // The file is optional; without it the defaults stand and nothing is logged.
    if (!bytes) return;
    try {
        // Parsing happens inside the try, so malformed JSON is logged too and start-up goes on.
        Physics::ApplySettings(nlohmann::json::parse(bytes->begin(), bytes->end()), "physics.json");
    } catch (const std::exception& e) {
        // The game runs on with the defaults for what is left.
        PlatformLog::Write(LogLevel::Error, std::string("physics.json: ") + e.what());
    }
}

void PhysicsSystem::OnFixedStep(float dt) { PhysicsWorld::Instance().Step(dt); }

void PhysicsSystem::OnShutdown() { PhysicsWorld::Instance().Reset(); }

ENGINE_SUBSYSTEM(PhysicsSystem)

} // namespace engine
