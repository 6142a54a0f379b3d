/*
 * Presents a won run and leads on to the next level. OnInit connects the button section to
 * OnRewardSectionResult, and OnShowed asks for an interstitial, starts the section with its
 * waiting bar and writes the earned coins. Moving on starts the PrePlay routine, which plays the
 * coin flight, hides the windows, offers the chest game and creates the level.
 */
#include "game/ui/windows/run/WinWindow.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/economy/RunBuffs.h"
#include "game/economy/Save.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/level/GameLoop.h"
#include "game/level/Level.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/rewards/SkipButtonSlot.h"
#include "game/ui/windows/rewards/LevelRewardSection.h"
#include "game/ui/windows/rewards/RewardsQueue.h"
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(WinWindow, game::Window)

void WinWindow::Reflect(engine::Reflector& r) {
    r.Field("_levelRewardSection", &WinWindow::_levelRewardSection)
        .Field("_rewardButtonsSection", &WinWindow::_rewardButtonsSection)
        .Field("_counter", &WinWindow::_counter)
        .Field("_skipSlot", &WinWindow::_skipSlot);
}

void WinWindow::OnInit() {
    if (_rewardButtonsSection) _rewardButtonsSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
}

void WinWindow::OnShowed() {
    PlaySfx(WindowOpenSfx());
    Ads::ShowInterstitial(PLACEMENT);
    if (_levelRewardSection) _levelRewardSection->Hide();
    if (_rewardButtonsSection) {
        _rewardButtonsSection->Show();
        _rewardButtonsSection->Begin();
        // Called after Show and Begin, so their work cannot bring the reward button back.
        _rewardButtonsSection->HideRewardButton();
        if (_skipSlot) _skipSlot->Begin(_rewardButtonsSection->DelayForShowingSkipButton());
    }
    // The session has credited the coins already; the window only shows them.
    int score = 0;
    if (Level* level = Level::Current(); level && level->Character()) score = level->Character()->CollectedProductsScore();
    // A negative score is raised to 0 before the unsigned cast, since -1 would turn into
    // 4294967295. The shown amount is what WinCoins makes of the score, not the score itself.
    if (_counter) _counter->SetText(engine::Format("+{0}", RunBuffs::WinCoins(static_cast<uint32_t>(std::max(0, score)))));
}

void WinWindow::OnRewardSectionResult(EnumRewardResult result) {
    switch (result) {
    case EnumRewardResult::SKIP:
    // Both answers lead to the same exit; neither changes the coins here.
    case EnumRewardResult::NEED_REWARD: StartRoutine(PrePlay()); break;
    case EnumRewardResult::FAIL:
        if (_rewardButtonsSection) _rewardButtonsSection->Begin();
        break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
}

// The section is hidden first, so its buttons are out of the way during the coin flight. With no
// controller the routine ends before the chest game and the next level.
engine::Routine WinWindow::PrePlay() {
    if (_rewardButtonsSection) _rewardButtonsSection->Hide();
    PlaySfx(WindowCloseSfx());
    G* g = G::Instance();
    WindowsController* windows = g ? g->Windows() : WindowsController::Current();
    if (!windows) co_return;
    if (CoinsCounterWindow* coins = windows->GetOrCreateWindow<CoinsCounterWindow>()) {
        coins->Show();
        // The flight is awaited before the stack is hidden, so the windows stay up until it ends.
        co_await coins->ShowScreenCoins();
    }
    // Hiding comes before the chest game is offered; the other way round, the call could take the
    // newly opened chest window down too.
    windows->HideVisibleStack();
    // The chest game comes between this level and the next, over its main window.
    RewardsQueue::TryShowChests(*windows);
    // The game loop has advanced the progress for the won level: this is the next one.
    if (g && g->Game()) g->Game()->CreateLevel(Save::Progress().LevelId());
}

} // namespace game
