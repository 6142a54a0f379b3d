#pragma once
// The ad service of this build: rewarded videos are always there and granted
// at once, there are never interstitials and no banner shows.
#include "game/services/IAdsSDK.h"

namespace game {

class NullAdsSDK final : public IAdsSDK {
public:
    std::string BannerUnit() const override { return {}; }
    std::string InterstitialUnit() const override { return {}; }
    std::string RewardUnit() const override { return {}; }
    std::string SdkKey() const override { return {}; }
    void Init(std::function<void()> callback) override;
    bool HasRewardVideo() override { return true; }
    bool HasInterstitialVideo() override { return false; }
    void ShowBanner() override {}
    void ShowInterstitial() override {}
    void ShowReward() override;
};

} // namespace game
