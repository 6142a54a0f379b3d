/*
 * Counts load requests and schedules reloads after failures, separately for interstitials and
 * rewarded ads. A failed load raises that kind's attempt count and starts a routine that waits and
 * then calls the load method, while a successful load sets the count back to zero.
 */
#include "game/services/MaxSDK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Routine.h"
#include "game/services/Ads.h"
#include "game/core/Settings.h"
#include "game/services/ServiceSettings.h"

namespace game::Mediation {
namespace {
// Waits game time, as the reload of a real service would, then calls `load`
// if the service still exists.
engine::Routine ReloadLater(std::weak_ptr<MaxSDK*> self, double seconds, void (MaxSDK::*load)()) {
    co_await engine::WaitForSeconds(seconds);
    // Checked after the wait, because the service may be destroyed during it; that frees _self and
    // makes the lock fail.
    if (auto s = self.lock()) ((**s).*load)();
}
} // namespace

std::string MaxSDK::BannerUnit() const { return Settings::BANNER_AD_UNIT; }
std::string MaxSDK::InterstitialUnit() const { return Settings::INTERSTITIAL_AD_UNIT; }
std::string MaxSDK::RewardUnit() const { return Settings::REWARDED_AD_UNIT; }
std::string MaxSDK::SdkKey() const { return ServiceSettings::ADS_MEDIATION_KEY; }

void MaxSDK::Init(std::function<void()>) {}

void MaxSDK::LoadInterstitial() { ++_interLoads; }

void MaxSDK::LoadRewardedAd() { ++_rewardLoads; }

// Attempt 3 gives 2^3 = 8 s; attempt 9 is held at 6 and gives 64 s.
double MaxSDK::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

void MaxSDK::OnInterstitialLoaded() { _interRetryAttempt = 0; }

void MaxSDK::OnInterstitialLoadFailed() {
    // Raised before the delay is computed, so the first failure waits 2 s and not 1 s.
    ++_interRetryAttempt;
    engine::Routines::Start(ReloadLater(_self, RetryDelaySeconds(_interRetryAttempt), &MaxSDK::LoadInterstitial));
}

void MaxSDK::OnInterstitialDisplayFailed() {
    if (Ads::OnInterstitialFailedEvent) Ads::OnInterstitialFailedEvent();
}

void MaxSDK::OnInterstitialDismissed() {
    if (Ads::OnInterstitialFailedEvent) Ads::OnInterstitialFailedEvent();
}

void MaxSDK::OnRewardedAdLoaded() { _rewardRetryAttempt = 0; }

void MaxSDK::OnRewardedAdLoadFailed() {
    ++_rewardRetryAttempt;
    engine::Routines::Start(ReloadLater(_self, RetryDelaySeconds(_rewardRetryAttempt), &MaxSDK::LoadRewardedAd));
}

} // namespace game::Mediation
