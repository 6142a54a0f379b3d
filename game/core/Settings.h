#pragma once
// Build constants of the game.
#include "settings/RewardSettings.h"

namespace game {

struct Settings {
    static constexpr const char* VERSION = "0.10.0";
    static constexpr const char* DATA_FILE = "game.dat";
    // Build settings (CMake cache options), on by default.
    static constexpr bool OFFLINE_REWARD_ENABLE = settings::OFFLINE_REWARD_ENABLE;
    static constexpr bool DAILY_REWARD_ENABLE = settings::DAILY_REWARD_ENABLE;
    static constexpr const char* PACKAGE_ID = "com.vemoria.trolleon";
    // Advertising units, the attribution key and the store id are empty in this build.
    static constexpr const char* INTERSTITIAL_AD_UNIT = "";
    static constexpr const char* REWARDED_AD_UNIT = "";
    static constexpr const char* BANNER_AD_UNIT = "";
    static constexpr const char* ATTRIBUTION_KEY = "";
    static constexpr const char* STORE_APP_ID = "";
};

} // namespace game
