/*
 * Keeps the cart's model child in step with the worn skin. Refresh runs on Awake and on Update,
 * compares the worn path with the last one seen, and on a change builds the new model before
 * destroying the old one.
 */
#include "game/gameplay/player/CartSkin.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/autogen/ConfSkin.h"
#include "game/core/Assets.h"
#include "game/core/Log.h"
#include "game/economy/Save.h"

namespace game {

ENGINE_COMPONENT(CartSkin, engine::Behaviour)

void CartSkin::Reflect(engine::Reflector& r) {
    r.Field("_model", &CartSkin::_model).Field("_defaultModel", &CartSkin::_defaultModel);
}

std::string CartSkin::WornSkinPath() {
    for (const Inventory::ItemPtr& worn : Save::Inventory().Equipped())
        if (const auto* skin = dynamic_cast<const ConfSkin*>(&worn->Item())) return skin->path;
    return {};
}

void CartSkin::Refresh() {
    std::string path = WornSkinPath();
    if (_built && path == _wornPath) return;
    // Noted before loading, so a template that throws is not tried again next frame.
    _wornPath = path;
    _built = true;

    engine::GameObject* model = nullptr;
    std::string shown;
    if (!path.empty()) {
        try {
            model = Assets::Create<engine::GameObject>(path);
            shown = path;
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    if (!model) {
        // Reached when no skin is worn or its template failed. If another skin was on show,
        // _shownPath is not empty and the default model is built to replace it.
        if (_shownPath.empty() && _model) return; // the default cart is shown already
        if (!_defaultModel) return;
        model = Assets::Create<engine::GameObject>(_defaultModel.Get());
    }

    engine::Transform& cart = GetGameObject().GetTransform();
    model->GetTransform().SetParent(&cart, false);
    // The new model inherits the old one's local position, rotation and sibling place, but not its
    // scale.
    if (engine::GameObject* old = _model.Get()) {
        model->GetTransform().SetLocalPosition(old->GetTransform().LocalPosition());
        model->GetTransform().SetLocalRotation(old->GetTransform().LocalRotation());
        model->GetTransform().SetSiblingIndex(old->GetTransform().GetSiblingIndex());
        engine::World::Destroy(old);
    }
    model->SetName("Model");
    _model = engine::Ref<engine::GameObject>(model);
    _shownPath = shown;
}

} // namespace game
