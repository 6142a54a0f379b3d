/*
 * Offers one item with a live preview and turns the button section's result into a RewardStatus
 * for its owner. OnInit creates the preview stage, SetItem puts a previewer on it, and
 * OnRewardSectionResult calls the callback. The window doesn't close itself on a result; that is
 * left to whoever set the callback.
 */
#include "game/ui/windows/rewards/ItemRewardWindow.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "game/ui/windows/market/BaseItemPreviewer.h"
#include "game/ui/windows/market/FactorySectionItemPreview.h"
#include "game/ui/windows/market/ItemPreviewStage.h"
#include "game/ui/windows/rewards/RewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(ItemRewardWindow, game::Window)

void ItemRewardWindow::Reflect(engine::Reflector& r) {
    r.Field("_rewardButtonsSection", &ItemRewardWindow::_rewardButtonsSection).Field("_previewImage", &ItemRewardWindow::_previewImage);
}

void ItemRewardWindow::OnInit() {
    if (_rewardButtonsSection) _rewardButtonsSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
    _itemPreviewContainer = ItemPreviewStage::Create();
    if (_previewImage) _itemPreviewContainer->ShowIn(*_previewImage);
    // The stage is a separate object that this window created, so it is destroyed on close;
    // clearing both references makes a later SetItem store the item without touching the preview.
    OnClose.Add([this](Window*) {
        if (ItemPreviewStage* stage = _itemPreviewContainer.Get()) engine::World::Destroy(&stage->GetGameObject());
        _itemPreviewContainer = nullptr;
        _itemPreviewer = nullptr;
    });
}

void ItemRewardWindow::SetItem(const ConfLevelRewardItem& item) {
    _item = item;
    // The previewer is created on the first call and parented to the stage; later calls hand their
    // item to the same one.
    if (!_itemPreviewer && _itemPreviewContainer) {
        _itemPreviewer = FactorySectionItemPreview::CreateItemPreview(item.itemType);
        _itemPreviewer->GetGameObject().GetTransform().SetParent(&_itemPreviewContainer->GetGameObject().GetTransform(), false);
    }
    if (_itemPreviewer && _item->item) _itemPreviewer->ChangeItem(*_item->item, false);
}

void ItemRewardWindow::OnRewardSectionResult(EnumRewardResult result) {
    switch (result) {
    case EnumRewardResult::NEED_REWARD:
        if (_callback) _callback(RewardStatus::PlayerNeedsReward);
        break;
    case EnumRewardResult::SKIP:
        if (_callback) _callback(RewardStatus::PlayerRefused);
        break;
    // A failed video isn't reported to the owner: the section starts over and the player can
    // choose again.
    case EnumRewardResult::FAIL:
        if (_rewardButtonsSection) _rewardButtonsSection->Begin();
        break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
}

} // namespace game
