#pragma once
// The back button (Escape on a keyboard, a phone's back key): the topmost
// window that answers it closes; with none, a run in progress pauses under
// the pause card, and the main window with nothing over it asks before the
// game quits. A phone sending the game to the background mid-run also
// brings it back paused.
#include "engine/core/Behaviour.h"

namespace game {

class BackNavigation : public engine::Behaviour {
    ENGINE_TYPE(BackNavigation)
public:
    static void Reflect(engine::Reflector&) {}

    // What one press of back does (Update calls it on Escape).
    void Back();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace game
