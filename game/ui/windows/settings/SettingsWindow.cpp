#include "game/ui/windows/settings/SettingsWindow.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(SettingsWindow, game::Window)

} // namespace game
