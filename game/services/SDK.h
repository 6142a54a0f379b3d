#pragma once
// The SDK start-up step the start routine runs under the loading screen:
// starts the Facebook SDK, then gives analytics and attribution their turn.
#include "engine/core/Routine.h"
#include "game/core/ILoading.h"

namespace game {

class SDK final : public ILoading {
public:
    engine::Routine Load() override;
    // Also run each time the application comes back from a pause.
    void TenjinConnect() {}

private:
    static void InitFacebook();
    static void OnInitFB();
    // The Facebook view covers (false) or uncovers (true) the game.
    static void OnGameViewChanged(bool isGameShown);
    static engine::Routine LoadGameAnalytics();
};

} // namespace game
