/*
 * Builds a full-screen message from bare UI objects: a root canvas, an opaque background and a
 * padded text. Show looks for a living screen through Current before it builds, so a second call
 * adds nothing. The component goes on the root once the children exist, and ShownText reads the
 * message back through the pointer stored then.
 */
#include "game/ui/windows/main/DamagedDataScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(DamagedDataScreen, engine::Behaviour)

namespace {
// Anchors at 0 and 1 tie the rectangle to its parent's edges, and the offsets pull each side in by
// the inset: with 32 inside an 800 by 600 parent it measures 736 by 536. A null parent leaves the
// object at the root.
engine::RectTransform& StretchedRect(const std::string& name, engine::Transform* parent, float inset) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto& rt = static_cast<engine::RectTransform&>(go->ReplaceTransform(engine::RectTransform::StaticType()));
    if (parent) rt.SetParent(parent, false);
    rt.SetAnchors(engine::Vector2(0.f), engine::Vector2(1.f));
    rt.SetPivot(engine::Vector2(0.5f));
    rt.SetOffsetMin({inset, inset});
    rt.SetOffsetMax({-inset, -inset});
    return rt;
}
} // namespace

DamagedDataScreen* DamagedDataScreen::Current() { return engine::SceneManager::FindObjectOfType<DamagedDataScreen>(); }

DamagedDataScreen* DamagedDataScreen::Show() {
    if (DamagedDataScreen* shown = Current()) return shown;
    engine::RectTransform& root = StretchedRect("DamagedDataScreen", nullptr, 0.f);
    engine::SceneManager::DontDestroyOnLoad(&root.GetGameObject());
    auto* canvas = root.GetGameObject().AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SORTING_ORDER);

    engine::RectTransform& background = StretchedRect("Background", &root, 0.f);
    background.GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color(0.12f, 0.13f, 0.16f, 1.f));

    engine::RectTransform& message = StretchedRect("Message", &root, 32.f);
    auto* text = message.GetGameObject().AddComponent<engine::Text>();
    text->SetText(MESSAGE);
    text->SetFontSize(26);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    text->SetColor(engine::Color(1.f, 1.f, 1.f, 1.f));

    // From here on Current can find the screen, which is what stops a later Show from building
    // another.
    auto* screen = root.GetGameObject().AddComponent<DamagedDataScreen>();
    screen->_message = text;
    canvas->UpdateLayout();
    return screen;
}

const std::string& DamagedDataScreen::ShownText() const {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return _message ? _message->GetText() : none;
}

} // namespace game
