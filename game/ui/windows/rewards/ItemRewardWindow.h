#pragma once
// The window that offers the level item reward once its bar is full: a 3D
// preview of the item (through the market's preview stage) and a reward
// section with which the player takes it (after a video) or refuses it.
#include <optional>

#include "game/autogen/ConfLevelRewardItem.h"
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace engine {
class RawImage;
}

namespace game {

class BaseItemPreviewer;
class ItemPreviewStage;
class RewardButtonsSection;

class ItemRewardWindow : public Window {
    ENGINE_TYPE(ItemRewardWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Keep; }

    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return false; }

    void SetCallback(RewardWindowResult callback) { _callback = std::move(callback); }
    void SetItem(const ConfLevelRewardItem& item);
    const std::optional<ConfLevelRewardItem>& Item() const { return _item; }
    void OnRewardSectionResult(EnumRewardResult result);
    BaseItemPreviewer* ItemPreviewer() const { return _itemPreviewer.Get(); }
    ItemPreviewStage* PreviewContainer() const { return _itemPreviewContainer.Get(); }

protected:
    void OnInit() override;

private:
    engine::Ref<RewardButtonsSection> _rewardButtonsSection;
    engine::Ref<engine::RawImage> _previewImage;
    engine::Ref<ItemPreviewStage> _itemPreviewContainer;
    engine::Ref<BaseItemPreviewer> _itemPreviewer;
    RewardWindowResult _callback;
    std::optional<ConfLevelRewardItem> _item;
};

} // namespace game
