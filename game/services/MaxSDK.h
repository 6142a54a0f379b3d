#pragma once
// The ad service over the AppLovin MAX mediation SDK (units from the build
// settings); not selected in this
// build, where the SDK itself is absent: loads and shows do nothing, nothing
// is ever available and Init calls no callback. What it keeps is the reload
// policy for failed loads: retry after 2, 4, 8, 16, 32, then every 64 s.
#include <memory>

#include "game/services/IAdsSDK.h"

namespace game::Mediation {

class MaxSDK final : public IAdsSDK {
public:
    MaxSDK() = default;
    MaxSDK(const MaxSDK&) = delete;
    MaxSDK& operator=(const MaxSDK&) = delete;

    std::string BannerUnit() const override;
    std::string InterstitialUnit() const override;
    std::string RewardUnit() const override;
    std::string SdkKey() const override;
    void Init(std::function<void()> callback) override;
    bool HasRewardVideo() override { return false; }
    bool HasInterstitialVideo() override { return false; }
    void ShowBanner() override {}
    void ShowInterstitial() override {}
    void ShowReward() override {}
    void HideBanner() {}

    void InitializeBannerAds() {}
    void InitializeInterstitialAds() {}
    void InitializeRewardedAds() {}
    void LoadInterstitial();
    void LoadRewardedAd();

    // Events of the mediation SDK.
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialDismissed();
    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdDisplayFailed() {}
    void OnRewardedAdClicked() {}
    void OnRewardedAdDismissed() {}

    // Seconds to wait before the reload after `attempt` failures in a row.
    static double RetryDelaySeconds(int attempt);
    int InterRetryAttempt() const { return _interRetryAttempt; }
    int RewardRetryAttempt() const { return _rewardRetryAttempt; }
    // How many loads were asked for (the first and the retries).
    int InterstitialLoads() const { return _interLoads; }
    int RewardedLoads() const { return _rewardLoads; }

private:
    int _interRetryAttempt = 0;
    int _rewardRetryAttempt = 0;
    int _interLoads = 0;
    int _rewardLoads = 0;
    // Scheduled reloads must not outlive the service.
    std::shared_ptr<MaxSDK*> _self = std::make_shared<MaxSDK*>(this);
};

} // namespace game::Mediation
