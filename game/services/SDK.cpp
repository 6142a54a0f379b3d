/*
 * Runs the start-up in order: Facebook, one frame for analytics, then attribution. Facebook is
 * initialised unless that has already succeeded, in which case it is only activated.
 */
#include "game/services/SDK.h"

#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "game/core/Log.h"
#include "game/services/FacebookSDK.h"

namespace game {

engine::Routine SDK::Load() {
    InitFacebook();
    co_await LoadGameAnalytics();
    TenjinConnect();
}

void SDK::InitFacebook() {
    if (FacebookSDK::IsInitialized()) {
        FacebookSDK::ActivateApp();
        return;
    }
    // OnInitFB runs before Init returns, so the outcome is logged before Load goes on.
    FacebookSDK::Init(&SDK::OnInitFB, &SDK::OnGameViewChanged);
}

void SDK::OnInitFB() {
    // The callback carries no result, so success is read from the SDK's flag.
    if (FacebookSDK::IsInitialized()) {
        FacebookSDK::ActivateApp();
        Log::Debug("SDK.OnInitFB: Facebook init complete & app activated");
    } else {
        Log::Debug("SDK.OnInitFB: Failed to Initialize the Facebook SDK");
    }
}

void SDK::OnGameViewChanged(bool isGameShown) {
    // The game stands still while the Facebook view covers it.
    engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
    Log::Debug(engine::Format("SDK.OnGameViewChanged: isGameShown = {0}", isGameShown ? "True" : "False"));
}

engine::Routine SDK::LoadGameAnalytics() { co_await engine::NextFrame(); }

} // namespace game
