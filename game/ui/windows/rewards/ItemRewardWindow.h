#pragma once
// The window that offers the level item reward once its bar is full: take it
// (after a video) or refuse it. Its 3D item preview comes with the market's
// previews; here are the answers it gives the level reward section.
#include <optional>

#include "game/autogen/ConfLevelRewardItem.h"
#include "game/ui/framework/Window.h"
#include "game/ui/windows/rewards/RewardResult.h"

namespace game {

class RewardButtonsSection;

class ItemRewardWindow : public Window {
    ENGINE_TYPE(ItemRewardWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Keep; }

    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return false; }

    void SetCallback(RewardWindowResult callback) { _callback = std::move(callback); }
    void SetItem(const ConfLevelRewardItem& item) { _item = item; }
    const std::optional<ConfLevelRewardItem>& Item() const { return _item; }
    void OnRewardSectionResult(EnumRewardResult result);

protected:
    void OnInit() override;

private:
    engine::Ref<RewardButtonsSection> _rewardButtonsSection;
    RewardWindowResult _callback;
    std::optional<ConfLevelRewardItem> _item;
};

} // namespace game
