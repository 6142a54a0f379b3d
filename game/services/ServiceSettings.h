#pragma once
// Build settings of the outside services. The ad units, the mediation key and
// the attribution key are empty in this build; the Facebook application id is
// the build's own.
namespace game {

struct ServiceSettings {
    static constexpr const char* ADS_BANNER_UNIT = "";
    static constexpr const char* ADS_INTERSTITIAL_UNIT = "";
    static constexpr const char* ADS_REWARD_UNIT = "";
    static constexpr const char* ADS_MEDIATION_KEY = "";
    static constexpr const char* TENJIN_API_KEY = "";
    static constexpr const char* FACEBOOK_APP_ID = "4815162342108421";
};

} // namespace game
