#pragma once
// Asked when back (Escape) is pressed on the main window with nothing open:
// "Quit" ends the game (saved, as any quit is), "Stay" or back again keeps
// playing.
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class QuitConfirmWindow : public Window {
    ENGINE_TYPE(QuitConfirmWindow)
public:
    static void Reflect(engine::Reflector& r);

    bool NeedShowBackground() const override { return true; }
    int ZOrder() const override { return -20; }
    bool CanBeClosedByBackground() const override { return true; }

    void Quit();
    void Stay();

protected:
    void OnInit() override;

private:
    engine::Ref<engine::Button> _quitButton;
    engine::Ref<engine::Button> _stayButton;
};

} // namespace game
