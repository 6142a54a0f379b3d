#include "game/ui/windows/run/LoseWindow.h"

#include "engine/core/Reflection.h"
#include "game/core/G.h"
#include "game/level/GameLoop.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/rewards/RewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(LoseWindow, game::Window)

void LoseWindow::Reflect(engine::Reflector& r) { r.Field("_rewardButtonsSection", &LoseWindow::_rewardButtonsSection); }

void LoseWindow::OnInit() {
    if (_rewardButtonsSection) _rewardButtonsSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
}

void LoseWindow::OnShowed() {
    PlaySfx(WindowOpenSfx());
    Ads::ShowInterstitial(PLACEMENT);
    if (_rewardButtonsSection) {
        _rewardButtonsSection->Show();
        _rewardButtonsSection->Begin();
        _rewardButtonsSection->HideRewardButton();
    }
}

void LoseWindow::OnRewardSectionResult(EnumRewardResult result) {
    if (result == EnumRewardResult::FAIL) {
        if (_rewardButtonsSection) _rewardButtonsSection->Begin();
    } else if (result == EnumRewardResult::SKIP) {
        PlaySfx(WindowCloseSfx());
        G* g = G::Instance();
        WindowsController* windows = g ? g->Windows() : WindowsController::Current();
        if (windows) windows->HideVisibleStack();
        if (g && g->Game()) g->Game()->RestartLevel();
    }
}

} // namespace game
