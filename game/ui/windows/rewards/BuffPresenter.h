#pragma once
// A button that sells one buff a level at a time: its title, the level shown
// 1..N, the price of the next level and how it can be had. Four looks: max
// (top level, not pressable, the "Max" text), default (enough coins; the
// shine plays), video (short of coins, a rewarded video may pay; "Free") and
// not enough (the price in red). It refreshes every frame, so the look always
// matches the coins and the level. A press buys at most once per 0.1 s.
//
// Template fields: "_buffType", "BuyingMode", "_icon", "_title", "_level",
// "_price", "_message", "_defaultBackground", "_defaultIcon",
// "_adsBackground", "_adsIcon", "_buyVFXPrefab" (a UiBurst template),
// "_buffIcon" (optional image for the buff's own picture).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "game/autogen/EnumBuffType.h"
#include "game/ui/windows/rewards/EnumBuffBuying.h"

namespace engine {
class Animator;
class Button;
class Image;
class Sprite;
class Text;
class UiShine;
} // namespace engine

namespace game {

class Buff;
class UiBurst;

class BuffPresenter : public engine::Behaviour {
    ENGINE_TYPE(BuffPresenter)
public:
    static void Reflect(engine::Reflector& r);
    static constexpr float BUY_GUARD_SECONDS = 0.1f;
    static constexpr const char* MISSING_BUFF = "Cant get buff by type {0}";

    enum class Look { MAX, DEFAULT, VIDEO, NOT_ENOUGH };

    const Buff* GetBuff() const;
    EnumBuffType BuffType() const { return _buffType; }
    EnumBuffBuying BuyingMode() const { return _buyingMode; }
    void SetBuyingMode(EnumBuffBuying mode) { _buyingMode = mode; }
    // Called at the start of every purchase when set.
    std::function<void()> BuyCallback;

    void TryBuy();
    void UpdateView();
    bool CanBuyForCoins() const { return _buyingMode != EnumBuffBuying::ADS; }
    bool CanBuyForAds() const { return _buyingMode != EnumBuffBuying::COINS; }
    static std::string GetFreeText();
    void SetDefaultAnimation();
    void SetSpecialAnimation();

    Look CurrentLook() const { return _look; }
    // The price of the next level (P).
    uint32_t NextPrice() const;
    engine::Button* GetButton() const { return _button.Get(); }
    engine::Text* TitleLabel() const { return _title.Get(); }
    engine::Text* LevelLabel() const { return _level.Get(); }
    engine::Text* PriceLabel() const { return _price.Get(); }
    engine::Text* MessageLabel() const { return _message.Get(); }
    engine::Image* Icon() const { return _icon.Get(); }
    engine::Image* Background() const { return _background.Get(); }
    engine::UiShine* Shine() const { return _shine.Get(); }
    UiBurst* BuyEffect() const { return _buyVFX.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Purchase();
    void BuyBuffLevel(bool forFree);
    void PlayBuyEffect();

    EnumBuffType _buffType = EnumBuffType::BUFF1;
    EnumBuffBuying _buyingMode = EnumBuffBuying::COINS;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _message;
    std::shared_ptr<engine::Sprite> _defaultBackground;
    std::shared_ptr<engine::Sprite> _defaultIcon;
    std::shared_ptr<engine::Sprite> _adsBackground;
    std::shared_ptr<engine::Sprite> _adsIcon;
    engine::Ref<UiBurst> _buyVFXPrefab;
    engine::Ref<engine::Image> _buffIcon;

    const Buff* _buff = nullptr;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::UiShine> _shine;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<UiBurst> _buyVFX;
    engine::RoutineHandle _buyRoutine;
    Look _look = Look::DEFAULT;
};

} // namespace game

template <> struct engine::EnumNames<game::EnumBuffType> {
    static std::optional<game::EnumBuffType> Parse(const std::string& s) { return game::EnumFromName<game::EnumBuffType>(s); }
};
