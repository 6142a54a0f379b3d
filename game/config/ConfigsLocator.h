#pragma once
// The registry the game's models read configuration entries from: the one the
// bootstrap loaded at start-up, or (tools and tests without a bootstrap) the
// helper's own registry over the shipped bundle.
#include "game/config/Configs.h"
#include "game/config/ConfigsHelper.h"

namespace game {

class ConfigsLocator {
public:
    static Configs& Get() { return _current ? *_current : ConfigsHelper::GetConfigs(); }
    static void Set(Configs* configs) { _current = configs; }

private:
    static inline Configs* _current = nullptr;
};

} // namespace game
