#pragma once
// The screens' way to advertisements: rewarded videos, interstitials and a
// banner, over the ad service chosen once at Init (the null service in this
// build). Show requests on an uninitialised facade are dropped silently.
// With the null service a reward runs inside ShowReward, before it returns;
// a real service may call it later, and the closed callback is never called.
#include <functional>
#include <memory>
#include <string>

#include "game/services/IAdsSDK.h"

namespace game {

class Ads {
public:
    using RewardFunc = std::function<void()>;
    using FailFunc = std::function<void()>;
    using CloseFunk = std::function<void()>;

    static constexpr const char* SAVED_START_GAME_TIME = "savedStartGameTime";

    static inline RewardFunc GetReward;
    static inline FailFunc GetFail;
    static inline CloseFunk GetClose;
    static inline std::function<void()> OnInterstitialFailedEvent;

    // Blocks while the network time is fetched (for the start-time marker).
    static void Init();
    static bool HasRewardVideo();
    static bool HasInterstitialVideo();
    static void ShowBanner();
    static void ShowInterstitial(const std::string& placement);
    static void ShowReward(const std::string& placement, RewardFunc reward, FailFunc fail, RewardFunc closed);

    static bool InterIsDisabled() { return _interIsDisabled; }
    static void SetInterIsDisabled(bool v) { _interIsDisabled = v; }
    static bool IsInitialized() { return _isInitialized; }

    // Back to the state before Init (tests).
    static void Reset();

private:
    static void LoadSDK();
    static void OnSdkInitialized();

    static inline std::unique_ptr<IAdsSDK> _sdk;
    static inline bool _isInitialized = false;
    static inline bool _interIsDisabled = true;
};

} // namespace game
