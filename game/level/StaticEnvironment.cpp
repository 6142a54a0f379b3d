/*
 * Runs the batching once over its own object at start and keeps the returned count for Batches().
 */
#include "game/level/StaticEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/StaticBatching.h"

namespace game {

void StaticEnvironment::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(StaticEnvironment, engine::Behaviour)

void StaticEnvironment::Start() { _batches = engine::StaticBatching::Combine(GetGameObject()); }

} // namespace game
