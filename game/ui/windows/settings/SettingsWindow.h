#pragma once
// The settings window. Only its stacking is here (above the main window);
// its switches and language choice come with the settings screen.
#include "game/ui/framework/Window.h"

namespace game {

class SettingsWindow : public Window {
    ENGINE_TYPE(SettingsWindow)
public:
    static void Reflect(engine::Reflector&) {}
    int ZOrder() const override { return -5; }
};

} // namespace game
