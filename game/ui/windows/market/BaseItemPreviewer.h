#pragma once
// Shows a 3D model of an offer beside the market (or in the item reward
// window), made from the template at the offer's `previewPath`; an offer the
// player could buy right away is shown shaded, as a silhouette to unlock.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace game {

class ConfBaseShopItem;

class BaseItemPreviewer : public engine::Behaviour {
    ENGINE_TYPE(BaseItemPreviewer)
public:
    static void Reflect(engine::Reflector&) {}
    static constexpr const char* SHADE_MATERIAL_PATH = "Market/shop_shade";

    virtual void ChangeItem(const ConfBaseShopItem& itemConf, bool needShade) = 0;
    virtual void Show(bool skipAnimation);
    virtual void Hide(bool skipAnimation);

    engine::GameObject* PreviewObject() const { return _previewObject.Get(); }
    const ConfBaseShopItem* ItemConf() const { return _itemConf; }
    bool IsShaded() const { return _shaded; }

protected:
    void Awake() override;
    // Replaces the shown model with one for `itemConf`.
    void ShowModel(const ConfBaseShopItem& itemConf, bool needShade);

private:
    void Shade(engine::GameObject& model);

    std::shared_ptr<engine::Material> _shadeMaterial;
    const ConfBaseShopItem* _itemConf = nullptr; // configuration entries live as long as the game
    engine::Ref<engine::GameObject> _previewObject;
    bool _shaded = false;
    bool _hidden = false;
};

} // namespace game
