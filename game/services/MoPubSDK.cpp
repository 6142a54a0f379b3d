#include "game/services/MoPubSDK.h"

#include "game/services/ServiceSettings.h"

namespace game::Mediation {

std::string MoPubSDK::BannerUnit() const { return ServiceSettings::ADS_BANNER_UNIT; }
std::string MoPubSDK::InterstitialUnit() const { return ServiceSettings::ADS_INTERSTITIAL_UNIT; }
std::string MoPubSDK::RewardUnit() const { return ServiceSettings::ADS_REWARD_UNIT; }
std::string MoPubSDK::SdkKey() const { return ServiceSettings::ADS_MEDIATION_KEY; }

} // namespace game::Mediation
