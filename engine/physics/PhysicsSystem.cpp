#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSystem::OnFixedStep(float dt) { PhysicsWorld::Instance().Step(dt); }

void PhysicsSystem::OnShutdown() { PhysicsWorld::Instance().Reset(); }

ENGINE_SUBSYSTEM(PhysicsSystem)

} // namespace engine
