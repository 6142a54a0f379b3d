#pragma once
// The chest game: nine closed chests in three rows and the player's keys as
// three key icons. A tap opens a chest for a key and shows its coin prize;
// when the keys are gone (or every chest is open) the claim button pays the
// collected coins with a coin flight to the counter. The button for more
// keys by video is shown but gives nothing. Hiding the window at any point
// pays what was opened and not yet claimed, once.
//
// Template fields: "_viewPrefab" (ChestView), "_title", "_message",
// "_counter" (objects), "_keysButton", "_claimButton" (buttons), "_key1",
// "_key2", "_key3" (child 0 the full key, child 1 the used one),
// "_keysRewardIcon", "_keysLoadIcon" (images), "_row1", "_row2", "_row3"
// (one slot child per chest), "_buttons" (the block of both buttons),
// "_keysLabel" (optional text, "Keys: {0}").
#include <vector>

#include "engine/core/Routine.h"
#include "game/economy/ChestsGenerator.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

namespace game {

class ChestView;

class ChestsWindow : public ParameterWindow<ChestsGenerator> {
    ENGINE_TYPE(ChestsWindow)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr int KEYS_SHOWN = 3;

    bool NeedShowBackground() const override { return false; }
    // Above the main window it is shown over between levels.
    int ZOrder() const override { return -1; }

    void ChangeKeysView(bool status);
    void TryOpenChest(ChestView* view, int prizeValue);
    void DisableKeyView();
    void OpenChest(int value);
    void FillGrid(const std::vector<int32_t>& rewards);
    void CreateView(const std::vector<int32_t>& target, engine::Transform* parent, int firstIndex);
    void TakeKeysForAds() {}

    int32_t RewardCount() const { return _rewardCount; }
    bool IsClosing() const { return _windowClosing; }
    // Chests in grid order (Chest1 .. Chest9).
    const std::vector<engine::Ref<ChestView>>& Chests() const { return _views; }
    engine::Button* ClaimButton() const { return _claimButton.Get(); }
    engine::Button* KeysButton() const { return _keysButton.Get(); }
    engine::GameObject* ButtonsBlock() const { return _buttons.Get(); }
    engine::GameObject* Key(int i) const;
    bool KeysPulsing() const { return _keysPulse.IsRunning(); }

protected:
    void OnShow(ChestsGenerator argument) override;
    void OnHided() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine KeysPulse();
    engine::Routine PreCloseRoutine();
    void OnClaim();
    // Each frame: out of keys (or chests), the claim and the keys button show.
    void CheckOutOfKeys();
    void PayUnclaimed();
    bool AllOpen() const;
    void SetKeysButtonLook(bool ready);
    void RefreshKeysLabel();

    engine::Ref<ChestView> _viewPrefab;
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::GameObject> _message;
    engine::Ref<engine::GameObject> _counter;
    engine::Ref<engine::Button> _keysButton;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::GameObject> _key1;
    engine::Ref<engine::GameObject> _key2;
    engine::Ref<engine::GameObject> _key3;
    engine::Ref<engine::Image> _keysRewardIcon;
    engine::Ref<engine::Image> _keysLoadIcon;
    engine::Ref<engine::Transform> _row1;
    engine::Ref<engine::Transform> _row2;
    engine::Ref<engine::Transform> _row3;
    engine::Ref<engine::GameObject> _buttons;
    engine::Ref<engine::Text> _keysLabel;

    engine::RoutineHandle _keysPulse;
    int32_t _rewardCount = 0;
    int32_t _keysAdsRewardCount = 0;
    bool _windowClosing = false;
    std::vector<engine::Ref<ChestView>> _views;
};

} // namespace game
