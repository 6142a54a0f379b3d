/*
 * Drives a button that plays a rewarded video. Begin starts RewardRoutine, which shows the loading
 * caption, waits in AdLoading for a video, then swaps the captions and calls the OnRewardLoaded
 * hook for subclasses. A press goes to ClickHandler, which passes true or false to the handler set
 * through SetHandler.
 */
#include "game/ui/windows/rewards/RewardButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Ads.h"

namespace game {

ENGINE_COMPONENT(RewardButton, engine::Behaviour)

void RewardButton::Reflect(engine::Reflector& r) {
    r.Field("_button", &RewardButton::_button)
        .Field("_takeMessage", &RewardButton::_takeMessage)
        .Field("_loadingMessage", &RewardButton::_loadingMessage)
        .Field("_statusIcon", &RewardButton::_statusIcon)
        .Field("_loadingSprite", &RewardButton::_loadingSprite)
        .Field("_readySprite", &RewardButton::_readySprite)
        .Field("_placement", &RewardButton::_placement);
}

void RewardButton::Awake() {
    if (_button) _button->OnClick.Add(this, &RewardButton::ClickHandler);
    // The subclass hook runs after the click is wired up.
    Init();
}

void RewardButton::Begin() { StartRoutine(RewardRoutine()); }

engine::Routine RewardButton::RewardRoutine() {
    if (_takeMessage) _takeMessage->GetGameObject().SetActive(false);
    if (_loadingMessage) _loadingMessage->GetGameObject().SetActive(true);
    co_await AdLoading();
    if (_takeMessage) _takeMessage->GetGameObject().SetActive(true);
    if (_loadingMessage) _loadingMessage->GetGameObject().SetActive(false);
    OnRewardLoaded();
}

engine::Routine RewardButton::AdLoading() {
    if (!_button) co_return;
    // ClickHandler hides the button after an earned video, so a new round has to bring it back.
    _button->GetGameObject().SetActive(true);
    // Ends one frame after a video became available: the frame that finds
    // the button already pressable.
    while (!_button->Interactable()) {
        const bool ready = Ads::HasRewardVideo();
        _button->SetInteractable(ready);
        if (_statusIcon) _statusIcon->SetSprite(ready ? _readySprite : _loadingSprite);
        co_await engine::NextFrame();
    }
}

void RewardButton::ClickHandler() {
    // The video can outlast this button, so the callbacks hold a reference they can test instead
    // of a bare this.
    engine::Ref<RewardButton> self(this);
    Ads::ShowReward(
        _placement,
        [self] {
            if (!self) return;
            // Hidden before the handler runs, so a handler that calls Begin can show it again.
            if (self->_button) self->_button->GetGameObject().SetActive(false);
            if (self->_rewardCallback) self->_rewardCallback(true);
        },
        nullptr,
        [self] {
            if (self && self->_rewardCallback) self->_rewardCallback(false);
        });
}

} // namespace game
