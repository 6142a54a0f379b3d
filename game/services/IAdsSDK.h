#pragma once
// An ad service behind the Ads facade. It calls Init's callback once it is
// ready, and Ads::GetReward after a completed rewarded video (Ads::GetFail
// when one fails).
#include <functional>
#include <string>

namespace game {

class IAdsSDK {
public:
    virtual ~IAdsSDK() = default;
    virtual std::string BannerUnit() const = 0;
    virtual std::string InterstitialUnit() const = 0;
    virtual std::string RewardUnit() const = 0;
    virtual std::string SdkKey() const = 0;
    virtual void Init(std::function<void()> callback) = 0;
    virtual bool HasRewardVideo() = 0;
    virtual bool HasInterstitialVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowReward() = 0;
};

} // namespace game
