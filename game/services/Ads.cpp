/*
 * Routes the screens' ad requests to a service that Init creates, and keeps the reward and fail
 * callbacks in static fields where the service side can reach them.
 */
#include "game/services/Ads.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Prefs.h"
#include "game/core/Log.h"
#include "game/economy/TimeText.h"
#include "game/persistence/NetTime.h"
#include "game/services/NullAdsSDK.h"

namespace game {
namespace {
IAdsSDK& Service(const std::unique_ptr<IAdsSDK>& sdk) {
    // Without a service the two queries throw, unlike the show requests, which do nothing.
    if (!sdk) throw engine::NullReferenceException("Ads: no ad service; Ads.Init has not run");
    return *sdk;
}
} // namespace

void Ads::Init() {
    LoadSDK();
    engine::Prefs::SetString(SAVED_START_GAME_TIME, TimeText::Format(NetTime::GetTime()));
}

void Ads::LoadSDK() {
    _sdk = std::make_unique<NullAdsSDK>();
    _sdk->Init(&Ads::OnSdkInitialized);
}

void Ads::OnSdkInitialized() {
    _isInitialized = true;
    Log::Debug("Ads: Manager is initialized");
}

bool Ads::HasRewardVideo() { return Service(_sdk).HasRewardVideo(); }

bool Ads::HasInterstitialVideo() { return Service(_sdk).HasInterstitialVideo(); }

void Ads::ShowBanner() {
    if (_isInitialized) _sdk->ShowBanner();
}

void Ads::ShowInterstitial(const std::string&) {
    if (_isInitialized) _sdk->ShowInterstitial();
}

void Ads::ShowReward(const std::string&, RewardFunc reward, FailFunc fail, RewardFunc) {
    // Both are set before the show call because the service may run the reward inside it; they
    // replace the earlier pair even when nothing is shown.
    GetReward = std::move(reward);
    GetFail = std::move(fail);
    if (_isInitialized) _sdk->ShowReward();
}

void Ads::Reset() {
    _sdk.reset();
    _isInitialized = false;
    GetReward = nullptr;
    GetFail = nullptr;
    GetClose = nullptr;
}

} // namespace game
