#pragma once
#include <memory>

#include "game/config/Configs.h"

namespace game {

class ConfigsExtensions {
public:
    // Empties the registry, then loads `source` into it.
    static bool Load(Configs& configs, std::shared_ptr<engine::Stream> source) {
        configs.Clear();
        return configs.Load(std::move(source));
    }
};

} // namespace game
