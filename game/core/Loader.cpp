/*
 * Brings in the main scene beside the loading scene, then serves the start routine as its progress
 * bar until Close.
 */
#include "game/core/Loader.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(Loader, engine::Behaviour)

void Loader::Reflect(engine::Reflector& r) { r.Field("_view", &Loader::_view); }

void Loader::Awake() { StartRoutine(LoadMainScene()); }

engine::Routine Loader::LoadMainScene() {
    auto op = engine::SceneManager::LoadSceneAsync(MAIN_SCENE_INDEX, engine::LoadSceneMode::Additive);
    op->SetAllowSceneActivation(false);
    for (;;) {
        if (op->IsDone()) co_return;
        // Activation is held back until loading reaches 0.9, so the bar shows its first step
        // before the scene comes in.
        if (op->Progress() >= 0.9f) {
            if (_view) _view->Fill(0.1f);
            op->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame();
    }
}

// A null target still waits one frame.
engine::Routine Loader::Load(ILoading* target, float progress) {
    if (target) co_await target->Load();
    else co_await engine::NextFrame();
    if (_view) _view->Fill(std::max(0.f, progress));
}

void Loader::Close() {
    // A scene that is the only one left is not unloaded.
    if (engine::SceneManager::SceneCount() != 1) engine::SceneManager::UnloadSceneAsync(LOADING_SCENE_INDEX);
}

} // namespace game
