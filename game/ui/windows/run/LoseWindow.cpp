/*
 * Presents a lost run and restarts the level when the player moves on. OnInit connects the button
 * section to OnRewardSectionResult; each showing asks for an interstitial, starts the section and
 * its waiting bar, and picks the reason text from the score. A skip closes the visible windows and
 * restarts the level, while a failure starts the section again.
 */
#include "game/ui/windows/run/LoseWindow.h"

#include "engine/core/Reflection.h"
#include "engine/i18n/LocalizedText.h"
#include "game/core/G.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/level/Level.h"
#include "game/level/GameLoop.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/rewards/RewardButtonsSection.h"
#include "game/ui/windows/rewards/SkipButtonSlot.h"

namespace game {

ENGINE_COMPONENT(LoseWindow, game::Window)

void LoseWindow::Reflect(engine::Reflector& r) {
    r.Field("_rewardButtonsSection", &LoseWindow::_rewardButtonsSection)
        .Field("_reason", &LoseWindow::_reason)
        .Field("_skipSlot", &LoseWindow::_skipSlot);
}

void LoseWindow::OnInit() {
    if (_rewardButtonsSection) _rewardButtonsSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
}

void LoseWindow::OnShowed() {
    PlaySfx(WindowOpenSfx());
    Ads::ShowInterstitial(PLACEMENT);
    if (_rewardButtonsSection) {
        _rewardButtonsSection->Show();
        _rewardButtonsSection->Begin();
        // This comes after Show and Begin, so that the reward button ends up hidden whatever they
        // did with it.
        _rewardButtonsSection->HideRewardButton();
        // The bar takes its time from the section's own skip delay, so the two stay in step if
        // that delay changes.
        if (_skipSlot) _skipSlot->Begin(_rewardButtonsSection->DelayForShowingSkipButton());
    }
    // A run is lost only at the finish with fewer than two products.
    int score = 0;
    // With no level or character the score stays 0, which selects the empty cart text; a score of
    // 1 selects the other.
    if (Level* level = Level::Current(); level && level->Character()) score = level->Character()->CollectedProductsScore();
    if (_reason) _reason->SetTerm(ReasonFor(score));
}

void LoseWindow::OnRewardSectionResult(EnumRewardResult result) {
    if (result == EnumRewardResult::FAIL) {
        if (_rewardButtonsSection) _rewardButtonsSection->Begin();
    } else if (result == EnumRewardResult::SKIP) {
        PlaySfx(WindowCloseSfx());
        G* g = G::Instance();
        // Without the G instance the windows can still be hidden through the current controller,
        // but no level is restarted.
        WindowsController* windows = g ? g->Windows() : WindowsController::Current();
        if (windows) windows->HideVisibleStack();
        if (g && g->Game()) g->Game()->RestartLevel();
    }
}

} // namespace game
