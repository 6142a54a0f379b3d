#pragma once
// The player's state as a tester sees it, in one line of JSON with its keys
// in a fixed order: coins, keys, completed, position, level, owned, worn
// (configuration string ids), buffs (level by buff), windows (class names,
// topmost first), sound, vibration, language, banner (the text of the banner
// over the main window, "" when none). Keys are only ever added.
#include <string>

namespace game {

class WindowsController;

class StateReport {
public:
    // `windows` may be null (nothing shown yet).
    static std::string Json(const WindowsController* windows);
};

} // namespace game
