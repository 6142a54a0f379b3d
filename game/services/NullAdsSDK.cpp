/*
 * Answers at once: Init and ShowReward run their callbacks before returning and skip an empty one.
 */
#include "game/services/NullAdsSDK.h"

#include "game/core/Log.h"
#include "game/services/Ads.h"

namespace game {

void NullAdsSDK::Init(std::function<void()> callback) {
    if (callback) callback();
}

void NullAdsSDK::ShowReward() {
    if (Ads::GetReward) Ads::GetReward();
    Log::Debug("NullAdsSDK.ShowReward");
}

} // namespace game
