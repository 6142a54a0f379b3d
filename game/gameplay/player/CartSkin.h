#pragma once
// Shows the worn cart skin on the runner's cart: the start view, the run and
// the checkout all push the skin's model. The cart's own object (pile, physics,
// feedbacks) never changes; only its "Model" child is swapped, and it is
// swapped the frame the worn skin changes, so a skin worn in the market shows
// on the cart behind the market at once. Without a worn skin, or when the
// worn skin's template is missing (logged once), the default cart is shown.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class CartSkin : public engine::Behaviour {
    ENGINE_TYPE(CartSkin)
public:
    static void Reflect(engine::Reflector& r);
    // The template path of the worn cart skin; empty when none is worn.
    static std::string WornSkinPath();

    // Puts the worn skin's model in place unless it is already shown.
    void Refresh();
    engine::GameObject* Model() const { return _model.Get(); }
    // The template shown; empty for the default cart.
    const std::string& ShownPath() const { return _shownPath; }

protected:
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    engine::Ref<engine::GameObject> _model;
    engine::Ref<engine::GameObject> _defaultModel;
    std::string _shownPath;
    // The worn skin last looked at: a missing template is reported once, not
    // every frame, and tried again when the player wears it anew.
    std::string _wornPath;
    bool _built = false;
};

} // namespace game
