/*
 * Hides the visible windows on one key press and shows the same ones on the next, using a kept
 * list as the only memory between the two.
 */
#include "game/ui/windows/testing/CheatsHotkeys.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/G.h"
#include "game/ui/framework/WindowsController.h"

namespace game {

ENGINE_COMPONENT(CheatsHotkeys, engine::Behaviour)

void CheatsHotkeys::Awake() { engine::World::Destroy(this); }

void CheatsHotkeys::Toggle() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    G* g = G::Instance();
    WindowsController* windows = g && g->Windows() ? g->Windows() : WindowsController::Current();
    if (!windows) return;
    // Anything visible now means the kept list is out of date, so this press hides again instead
    // of restoring.
    if (windows->HasAnyVisible()) _windows.clear();
    if (_windows.empty()) {
        std::vector<Window*> visible = windows->GetVisibleStack();
        for (Window* w : visible) _windows.emplace_back(w);
        for (Window* w : visible) w->Hide();
    } else {
        // References that have gone empty since the hide are skipped.
        for (auto& w : _windows)
            if (w) w->Show();
        _windows.clear();
    }
}

} // namespace game
