#include "game/services/Ads.h"

#include <ctime>

#include "engine/core/Exceptions.h"
#include "engine/core/Prefs.h"
#include "engine/core/StringFormat.h"
#include "game/core/Log.h"
#include "game/services/NullAdsSDK.h"

namespace game {
namespace {
Ads::Clock& ClockSlot() {
    static Ads::Clock clock = [] { return std::chrono::system_clock::now(); };
    return clock;
}
IAdsSDK& Service(const std::unique_ptr<IAdsSDK>& sdk) {
    if (!sdk) throw engine::NullReferenceException("Ads: no ad service; Ads.Init has not run");
    return *sdk;
}
} // namespace

void Ads::Init() {
    LoadSDK();
    engine::Prefs::SetString(SAVED_START_GAME_TIME, FormatStartTime(ClockSlot()()));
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
    GetReward = std::move(reward);
    GetFail = std::move(fail);
    if (_isInitialized) _sdk->ShowReward();
}

void Ads::SetClock(Clock clock) {
    ClockSlot() = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

std::string Ads::FormatStartTime(std::chrono::system_clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
    return buf;
}

void Ads::Reset() {
    _sdk.reset();
    _isInitialized = false;
    GetReward = nullptr;
    GetFail = nullptr;
    GetClose = nullptr;
}

} // namespace game
