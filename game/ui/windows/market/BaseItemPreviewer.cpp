/*
 * Keeps one model at a time under the previewer and swaps it when another offer is chosen. A
 * derived class's ChangeItem leads to ShowModel, which replaces the model and shades it on
 * request. Show and Hide set a flag that outlives the model, so one created while hidden stays
 * inactive until Show.
 */
#include "game/ui/windows/market/BaseItemPreviewer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/autogen/ConfBaseShopItem.h"
#include "game/core/Assets.h"

namespace game {

ENGINE_ABSTRACT_COMPONENT(BaseItemPreviewer, engine::Behaviour)

void BaseItemPreviewer::Awake() {
    // Shade calls this too, so a material already loaded is kept.
    if (_shadeMaterial) return;
    Assets::Load<engine::Material>(SHADE_MATERIAL_PATH); // fails naming the path when missing
    _shadeMaterial = engine::Resources::LoadShared<engine::Material>(SHADE_MATERIAL_PATH);
}

void BaseItemPreviewer::ShowModel(const ConfBaseShopItem& itemConf, bool needShade) {
    _itemConf = &itemConf;
    if (engine::GameObject* old = _previewObject.Get()) engine::World::Destroy(old);
    // The reference and the shaded flag are cleared before the new model is made; if creation
    // throws, the previewer reports no model and no shading.
    _previewObject = nullptr;
    _shaded = false;
    engine::GameObject* model = Assets::Create<engine::GameObject>(itemConf.previewPath);
    model->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    model->GetTransform().SetLocalPosition(engine::Vector3(0.f));
    model->SetActive(!_hidden);
    _previewObject = model;
    if (needShade) Shade(*model);
}

void BaseItemPreviewer::Shade(engine::GameObject& model) {
    Awake(); // a previewer asked to shade before it ever woke loads its material now
    for (engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>(true)) r->ReplaceMaterials(_shadeMaterial);
    _shaded = true;
}

// The animation argument is ignored here: the change is immediate.
void BaseItemPreviewer::Show(bool) {
    _hidden = false;
    if (_previewObject) _previewObject->SetActive(true);
}

void BaseItemPreviewer::Hide(bool) {
    _hidden = true;
    if (_previewObject) _previewObject->SetActive(false);
}

} // namespace game
