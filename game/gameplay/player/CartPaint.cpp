/*
 * Finds the cart's part groups by name below this object and swaps the materials of the renderers
 * in them, at load through OnAfterLoad or on a direct call.
 */
#include "game/gameplay/player/CartPaint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

ENGINE_COMPONENT(CartPaint, engine::Behaviour)

void CartPaint::Reflect(engine::Reflector& r) {
    r.Field("_basket", &CartPaint::_basket)
        .Field("_frame", &CartPaint::_frame)
        .Field("_handle", &CartPaint::_handle)
        .Field("_wheels", &CartPaint::_wheels);
}

void CartPaint::Apply() {
    // The table points at the shared_ptr members instead of copying them, hence the double
    // dereference when a material is tested.
    const std::pair<const char*, const std::shared_ptr<engine::Material>*> groups[] = {
        {"Basket", &_basket}, {"Frame", &_frame}, {"Handle", &_handle}, {"Wheels", &_wheels}};
    for (const auto& [name, material] : groups) {
        if (!*material) continue;
        // A missing group is passed over, and the remaining ones are still painted.
        engine::Transform* group = GetGameObject().GetTransform().Find(name);
        if (!group) continue;
        for (engine::Renderer* r : group->GetGameObject().GetComponentsInChildren<engine::Renderer>(true))
            r->ReplaceMaterials(*material);
    }
}

} // namespace game
