#pragma once
// The small card over a paused run: the game's clock stands still and the
// game is saved while it shows; "Continue" goes on where the run stopped,
// "Main menu" gives the run up and brings the level back to its start view
// under the main window. Back (Escape) on it continues.
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class PauseWindow : public Window {
    ENGINE_TYPE(PauseWindow)
public:
    static void Reflect(engine::Reflector& r);

    bool NeedShowBackground() const override { return true; }
    int ZOrder() const override { return -20; }

    void Continue();
    void ToMainMenu();
    static bool IsPaused() { return _paused; }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void Pause();
    void Resume();

    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _mainMenuButton;
    float _timeScaleBefore = 1.f;
    static inline bool _paused = false;
};

} // namespace game
