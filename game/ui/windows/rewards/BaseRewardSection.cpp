/*
 * Runs the choice block of a reward window and turns its buttons' events into one result callback.
 * Awake wires both buttons, and Begin starts a round and may be called again for the next. The
 * reward button comes from the derived class and may be null, in which case the skip button still
 * works.
 */
#include "game/ui/windows/rewards/BaseRewardSection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/ui/windows/rewards/RewardButton.h"
#include "game/ui/windows/rewards/SkipButton.h"

namespace game {

ENGINE_ABSTRACT_COMPONENT(BaseRewardSection, engine::Behaviour)

void BaseRewardSection::Reflect(engine::Reflector& r) {
    r.Field("_delayForShowingSkipButton", &BaseRewardSection::_delayForShowingSkipButton)
        .Field("_skipButton", &BaseRewardSection::_skipButton);
}

void BaseRewardSection::Awake() {
    if (_skipButton) _skipButton->SetHandler([this] { OnClickSkipButton(); });
    if (RewardButton* b = GetRewardButton()) b->SetHandler([this](bool earned) { RewardButtonCallback(earned); });
}

void BaseRewardSection::SetPlacement(const std::string& placement) {
    if (RewardButton* b = GetRewardButton()) b->SetPlacement(placement);
}

void BaseRewardSection::Begin() {
    if (RewardButton* b = GetRewardButton()) {
        b->GetGameObject().SetActive(true);
        b->Begin();
    }
    // The former delay is stopped first. With the default 3 seconds, a second Begin at second 2
    // would otherwise let the old routine show the skip button at second 3 instead of 5.
    StopRoutine(_skipButtonShowDelay);
    _skipButtonShowDelay = StartRoutine(ShowSkipButtonAfterDelay());
}

engine::Routine BaseRewardSection::ShowSkipButtonAfterDelay() {
    if (_skipButton) _skipButton->HideView();
    co_await engine::WaitForSeconds(_delayForShowingSkipButton);
    // Tested again, as the button may have gone during the wait.
    if (_skipButton) _skipButton->ShowView();
}

void BaseRewardSection::HideRewardButton() {
    // Switches off the button's whole object; the next Begin switches it on again.
    if (RewardButton* b = GetRewardButton()) b->GetGameObject().SetActive(false);
}

void BaseRewardSection::Show() { GetGameObject().SetActive(true); }
void BaseRewardSection::Hide() { GetGameObject().SetActive(false); }

void BaseRewardSection::RewardButtonCallback(bool earned) {
    // A video that earned nothing is reported as FAIL, apart from the SKIP of the skip button.
    // Without a callback the result is dropped.
    if (_resultCallback) _resultCallback(earned ? EnumRewardResult::NEED_REWARD : EnumRewardResult::FAIL);
}

void BaseRewardSection::OnClickSkipButton() {
    if (_resultCallback) _resultCallback(EnumRewardResult::SKIP);
}

} // namespace game
