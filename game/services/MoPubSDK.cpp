/*
 * Reads the three ad units from Settings and the mediation key from ServiceSettings, returning
 * each by value so that callers own their copy.
 */
#include "game/services/MoPubSDK.h"

#include "game/core/Settings.h"
#include "game/services/ServiceSettings.h"

namespace game::Mediation {

std::string MoPubSDK::BannerUnit() const { return Settings::BANNER_AD_UNIT; }
std::string MoPubSDK::InterstitialUnit() const { return Settings::INTERSTITIAL_AD_UNIT; }
std::string MoPubSDK::RewardUnit() const { return Settings::REWARDED_AD_UNIT; }
std::string MoPubSDK::SdkKey() const { return ServiceSettings::ADS_MEDIATION_KEY; }

} // namespace game::Mediation
