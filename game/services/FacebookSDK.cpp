/*
 * Keeps all SDK state in static members. Init stores the game-view callback and decides from the
 * application id whether initialising worked; ActivateApp counts only after that, and CoverGame
 * feeds the stored callback. SetAppId has to come before Init, because the id is read only there.
 */
#include "game/services/FacebookSDK.h"

#include <algorithm>
#include <cctype>

#include "engine/core/PlatformLog.h"
#include "game/services/ServiceSettings.h"

namespace game {
namespace {
bool IsValidAppId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}
} // namespace

void FacebookSDK::Init(InitDelegate onInitComplete, GameViewDelegate onGameView) {
    ++_initCount;
    _onGameView = std::move(onGameView);
    // Set before the callback runs, because the callback takes no result and has to ask
    // IsInitialized; it is called after a failure too.
    _initialized = IsValidAppId(_appIdSet ? _appId : std::string(ServiceSettings::FACEBOOK_APP_ID));
    if (onInitComplete) onInitComplete();
}

void FacebookSDK::ActivateApp() {
    if (!_initialized) {
        engine::PlatformLog::Write(engine::LogLevel::Warning, "FacebookSDK: ActivateApp before the SDK is initialised");
        return;
    }
    ++_activations;
    engine::PlatformLog::Write(engine::LogLevel::Info, "FacebookSDK: app activated");
}

void FacebookSDK::CoverGame(bool covered) {
    if (_onGameView) _onGameView(!covered);
}

void FacebookSDK::SetAppId(std::string appId) {
    _appId = std::move(appId);
    _appIdSet = true;
}

void FacebookSDK::Reset() {
    _initialized = false;
    _initCount = 0;
    _activations = 0;
    _appId.clear();
    _appIdSet = false;
    _onGameView = nullptr;
}

} // namespace game
