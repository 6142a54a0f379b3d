/*
 * Paints a day card by setting its background, caption colour and extra objects together.
 * SetItemView fills in the content and the default look, and SetReceivedView, SetNewView or
 * ChangeBackground then lay a state over it. That order matters, because SetItemView puts the
 * default background and colours back. No state is stored apart from the widgets, so HasBackground
 * reads it from the sprite shown.
 */
#include "game/ui/windows/rewards/DailyRewardView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(DailyRewardView, engine::Behaviour)

void DailyRewardView::Reflect(engine::Reflector& r) {
    r.Field("_background", &DailyRewardView::_background)
        .Field("_icon", &DailyRewardView::_icon)
        .Field("_message", &DailyRewardView::_message)
        .Field("_time", &DailyRewardView::_time)
        .Field("_defaultBackground", &DailyRewardView::_defaultBackground)
        .Field("_getBackground", &DailyRewardView::_getBackground)
        .Field("_currentBackground", &DailyRewardView::_currentBackground)
        .Field("_lastDayBackground", &DailyRewardView::_lastDayBackground)
        .Field("_newVFX", &DailyRewardView::_newVFX)
        .Field("_receivedMarker", &DailyRewardView::_receivedMarker)
        .Field("_defaultColour", &DailyRewardView::_defaultColour)
        .Field("_currentColour", &DailyRewardView::_currentColour)
        .Field("_getColour", &DailyRewardView::_getColour)
        .Field("_lastDayColour", &DailyRewardView::_lastDayColour);
}

// The sprite is passed on as it is, even when the picture is unset.
void DailyRewardView::SetBackground(const std::shared_ptr<engine::Sprite>& sprite) {
    if (_background) _background->SetSprite(sprite);
}

void DailyRewardView::SetCaptionColour(const engine::Color& c) {
    if (_time) _time->SetColor(c);
}

// An unset picture never matches, so a card with no sprite is not taken for one whose picture was
// left out of the template.
bool DailyRewardView::HasBackground(const std::shared_ptr<engine::Sprite>& which) const {
    return _background && which && _background->GetSprite() == which;
}

// Resets texts, colours and background only; the tick, the burst and the visibility of the message
// keep what an earlier state gave them.
void DailyRewardView::SetItemView(std::shared_ptr<engine::Sprite> icon, const std::string& timeMessage) {
    if (_icon) _icon->SetSprite(std::move(icon));
    if (_message) {
        _message->SetText("");
        _message->SetColor(_defaultColour);
    }
    SetBackground(_defaultBackground);
    if (_time) _time->SetText(timeMessage);
    SetCaptionColour(_defaultColour);
}

// Leaves the card as ChangeBackground(RECEIVED) does, so a change to the claimed look belongs in
// both places.
void DailyRewardView::SetReceivedView() {
    if (_message) _message->GetGameObject().SetActive(false);
    SetCaptionColour(_getColour);
    SetBackground(_getBackground);
    if (_receivedMarker) _receivedMarker->SetActive(true);
}

void DailyRewardView::SetNewView() {
    if (_icon) _icon->GetGameObject().SetActive(true);
    if (_message) {
        // SetReceivedView hides the message and shows the tick, so both are turned back here for a
        // card that was claimed before.
        _message->GetGameObject().SetActive(true);
        _message->SetColor(_defaultColour);
    }
    SetCaptionColour(_currentColour);
    SetBackground(_currentBackground);
    if (_newVFX) _newVFX->SetActive(true);
    if (_receivedMarker) _receivedMarker->SetActive(false);
}

void DailyRewardView::ChangeBackground(BackgroundEnum background) {
    switch (background) {
    case BackgroundEnum::DEFAULT:
        SetBackground(_defaultBackground);
        SetCaptionColour(_defaultColour);
        break;
    case BackgroundEnum::RECEIVED:
        SetBackground(_getBackground);
        if (_message) _message->GetGameObject().SetActive(false);
        if (_receivedMarker) _receivedMarker->SetActive(true);
        SetCaptionColour(_getColour);
        break;
    // Changes only the background and the caption colour; a tick or hidden message from an earlier
    // RECEIVED stays as it was.
    case BackgroundEnum::LAST_DAY:
        SetBackground(_lastDayBackground);
        SetCaptionColour(_lastDayColour);
        break;
    }
}

} // namespace game
