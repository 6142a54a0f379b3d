#pragma once
// Build settings of the outside services that the game's build constants
// (Settings) do not hold: the mediation key (empty in this build) and the
// Facebook application id.
namespace game {

struct ServiceSettings {
    static constexpr const char* ADS_MEDIATION_KEY = "";
    static constexpr const char* FACEBOOK_APP_ID = "4815162342108421";
};

} // namespace game
