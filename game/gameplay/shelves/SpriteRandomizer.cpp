/*
 * Picks one random sprite at start and hands it to each renderer in the list that still exists.
 */
#include "game/gameplay/shelves/SpriteRandomizer.h"

#include "engine/core/Reflection.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace game {

void SpriteRandomizer::Reflect(engine::Reflector& r) {
    r.Field("_spriteRenderers", &SpriteRandomizer::_spriteRenderers).Field("_sprites", &SpriteRandomizer::_sprites);
}
ENGINE_COMPONENT(SpriteRandomizer, engine::Behaviour)

void SpriteRandomizer::Start() {
    if (_sprites.empty()) return;
    // The upper bound is the list size, so the index relies on Range leaving it out: three sprites
    // give 0 to 2.
    const auto& sprite = _sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_sprites.size())))];
    for (auto& renderer : _spriteRenderers)
        if (renderer) renderer->SetSprite(sprite);
}

} // namespace game
