/*
 * Passes a hit position on to the assigned feedback player, and does nothing when the template
 * leaves that field empty.
 */
#include "game/gameplay/player/PlayerFeedbacks.h"

#include "engine/core/Reflection.h"

#include "engine/fx/FeedbackPlayer.h"

namespace game {

void PlayerFeedbacks::Reflect(engine::Reflector& r) { r.Field("_hitFeedbacks", &PlayerFeedbacks::_hitFeedbacks); }
ENGINE_COMPONENT(PlayerFeedbacks, engine::Behaviour)

void PlayerFeedbacks::PlayHit(const engine::Vector3& position) {
    if (_hitFeedbacks) _hitFeedbacks->Play(position, 1.f);
}

} // namespace game
