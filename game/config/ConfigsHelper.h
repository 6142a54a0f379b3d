#pragma once
// A registry of its own over the shipped bundle, made on first use, for code
// that has no access to the one the bootstrap keeps (tools, editors, tests).
#include <memory>
#include <string>
#include <vector>

#include "game/config/Configs.h"

namespace game {

class ConfigsHelper {
public:
    static Configs& GetConfigs();
    static const std::vector<std::string>& GetConfigsList();
    // Loads the bundle from the resources store into a new registry.
    static void LoadConfigs();

private:
    static inline std::unique_ptr<Configs> _configs;
    static inline std::vector<std::string> _list;
};

} // namespace game
