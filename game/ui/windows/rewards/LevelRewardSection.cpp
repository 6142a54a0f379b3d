/*
 * Advances the progress toward an item, plays the bar and opens the item window when the progress
 * is full. Init must come first, since it creates the progression and puts the old progress on the
 * bar. ChangeProgress then moves the progression and waits for the filler, whose completion leads
 * to OnFillerFinishedFilling and, through the window's callback, to OnRewardWindowResult.
 * _isWorking stays true from the start of the change until the bar ends without an offer or the
 * player has answered.
 */
#include "game/ui/windows/rewards/LevelRewardSection.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/Extensions.h"
#include "engine/core/StringFormat.h"
#include "game/core/G.h"
#include "game/core/Log.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"

namespace game {

ENGINE_COMPONENT(LevelRewardSection, engine::Behaviour)

void LevelRewardSection::Awake() {
    if (engine::Transform* t = Extensions::FindRecursive(GetTransform(), FILLER_NAME))
        _filler = t->GetGameObject().GetComponent<LevelRewardFiller>();
}

void LevelRewardSection::Init(const std::string& alias) {
    _progression = std::make_unique<LevelRewardProgression>(alias);
    if (_progression->HasReward() && _filler) _filler->SetItem(_progression->RewardItem(), _progression->Progress());
}

void LevelRewardSection::ChangeProgress(bool canCompletedProgress) {
    if (!_progression) return;
    _isWorking = true;
    _progression->ChangeProgress(canCompletedProgress);
    // Without a bar there is no completion event to wait for, so the finishing step is called
    // directly.
    if (!_filler) {
        OnFillerFinishedFilling();
        return;
    }
    _filler->OnCompletedFilling.Add(this, &LevelRewardSection::OnFillerFinishedFilling);
    _filler->FillTo(_progression->Progress());
}

void LevelRewardSection::OnFillerFinishedFilling() {
    // Paired with the Add in ChangeProgress, so repeated changes don't pile up handlers that would
    // each open the window.
    if (_filler) _filler->OnCompletedFilling.Remove(this, &LevelRewardSection::OnFillerFinishedFilling);
    if (_progression && _progression->ProgressIsFull()) {
        G* g = G::Instance();
        WindowsController* windows = g ? g->Windows() : WindowsController::Current();
        ItemRewardWindow* w = nullptr;
        try {
            w = windows ? windows->GetOrCreateWindow<ItemRewardWindow>() : nullptr;
        } catch (const std::exception& e) {
            // The bar ends its fill from a tween: report and stay usable.
            Log::Error(engine::Format("Level reward: {0}", e.what()));
        }
        // With no window there will be no answer from the player, so the working flag is cleared
        // here.
        if (!w) {
            _isWorking = false;
            return;
        }
        _rewardWindow = w;
        w->SetItem(_progression->RewardItem());
        w->SetCallback([this](RewardStatus s) { OnRewardWindowResult(s); });
        w->Show();
    } else {
        _isWorking = false;
    }
}

void LevelRewardSection::OnRewardWindowResult(RewardStatus status) {
    switch (status) {
    case RewardStatus::PlayerNeedsReward: OnPlayerNeedReward(); break;
    case RewardStatus::PlayerRefused: OnPlayerSkipReward(); break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
    // Closed after the answer is handled, for both outcomes; refusing also hides this section.
    if (_rewardWindow) _rewardWindow->Close();
    _isWorking = false;
}

void LevelRewardSection::ApplyRewardItem() {
    if (!_progression) return;
    // The item must be granted before the next one is drawn, because the draw may replace the
    // current reward.
    _progression->ApplyItemToInventory();
    _progression->TryRandomizeNewItem(0.f);
}

void LevelRewardSection::Show() { GetGameObject().SetActive(true); }
void LevelRewardSection::Hide() { GetGameObject().SetActive(false); }

} // namespace game
