#pragma once
// Decoration: shows one picture, picked at random, on all its sprite
// renderers (labels, posters).
//
// Template fields: "_spriteRenderers", "_sprites".
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}

namespace game {

class SpriteRandomizer : public engine::Behaviour {
    ENGINE_TYPE(SpriteRandomizer)

public:
    static void Reflect(engine::Reflector& r);
    void Start() override;

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    std::vector<std::shared_ptr<engine::Texture2D>> _sprites;
};

} // namespace game
