#pragma once
// The ad service over the MoPub mediation SDK; not selected in this build,
// where the SDK itself is absent: every operation does nothing and nothing is
// ever available.
#include "game/services/IAdsSDK.h"

namespace game::Mediation {

class MoPubSDK final : public IAdsSDK {
public:
    static constexpr double REQUEST_DELAY = 3.0; // s between ad requests

    std::string BannerUnit() const override;
    std::string InterstitialUnit() const override;
    std::string RewardUnit() const override;
    std::string SdkKey() const override;
    void Init(std::function<void()>) override {}
    bool HasRewardVideo() override { return false; }
    bool HasInterstitialVideo() override { return false; }
    void ShowBanner() override {}
    void ShowInterstitial() override {}
    void ShowReward() override {}
    void RequestBanner() {}
    void DestroyBanner() {}

private:
    [[maybe_unused]] double _stampRequest = 0.0; // when the last request went out
};

} // namespace game::Mediation
