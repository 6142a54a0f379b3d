/*
 * Sells levels of one buff type through a button. OnEnable looks the buff up in the settings, and
 * each Update picks a look from the level, the coins, the buying mode and the readiness of a
 * video, then paints the labels, icons, shine and button from it. A press goes through TryBuy into
 * the Purchase routine, which tests those conditions again and ends in BuyBuffLevel, at once for
 * coins or from the ad's callback for a video. Coins are read from and upgrades written to Save,
 * so the view holds no balance of its own.
 */
#include "game/ui/windows/rewards/BuffPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShine.h"
#include "engine/ui/Sprite.h"
#include "game/core/Assets.h"
#include "game/economy/Buff.h"
#include "game/economy/Save.h"
#include "game/level/GameSettings.h"
#include "game/services/Ads.h"
#include "game/services/ProductStatistics.h"
#include "game/ui/framework/UiBurst.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"

namespace game {

ENGINE_COMPONENT(BuffPresenter, engine::Behaviour)

void BuffPresenter::Reflect(engine::Reflector& r) {
    // The strings are the template's keys and need not equal the member names: "BuyingMode" has no
    // underscore yet fills _buyingMode. Renaming a key breaks the link to the templates that use
    // it.
    r.Field("_buffType", &BuffPresenter::_buffType)
        .Field("BuyingMode", &BuffPresenter::_buyingMode)
        .Field("_icon", &BuffPresenter::_icon)
        .Field("_title", &BuffPresenter::_title)
        .Field("_level", &BuffPresenter::_level)
        .Field("_price", &BuffPresenter::_price)
        .Field("_message", &BuffPresenter::_message)
        .Field("_defaultBackground", &BuffPresenter::_defaultBackground)
        .Field("_defaultIcon", &BuffPresenter::_defaultIcon)
        .Field("_adsBackground", &BuffPresenter::_adsBackground)
        .Field("_adsIcon", &BuffPresenter::_adsIcon)
        .Field("_buyVFXPrefab", &BuffPresenter::_buyVFXPrefab)
        .Field("_buffIcon", &BuffPresenter::_buffIcon);
}

namespace {
const char* PLACEMENT = "buff";
const engine::Color PRICE_COLOUR = engine::Color::White();
const engine::Color SHORT_PRICE_COLOUR{0.93f, 0.23f, 0.23f, 1.f};

uint32_t Coins() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); }

// The name is hashed on the first call only; later calls reuse the stored number.
int PulsingFlag() {
    static const int h = engine::Animator::StringToHash("Pulsing");
    return h;
}
} // namespace

void BuffPresenter::Awake() {
    _button = GetGameObject().GetComponent<engine::Button>();
    _background = GetGameObject().GetComponent<engine::Image>();
    _shine = GetGameObject().GetComponentInChildren<engine::UiShine>(true);
    _animator = GetGameObject().GetComponent<engine::Animator>();
    if (_button) _button->OnClick.Add(this, &BuffPresenter::TryBuy);
}

// Throws both when the settings are not loaded yet and when they have no entry for _buffType, so
// the component may only be enabled after loading.
const Buff* BuffPresenter::GetBuff() const {
    const Buff* buff = GameSettings::IsLoaded() ? GameSettings::Buffs().TryGet(_buffType) : nullptr;
    if (!buff) throw engine::NullReferenceException(engine::Format(MISSING_BUFF, std::string(EnumName(_buffType))));
    return buff;
}

void BuffPresenter::OnEnable() { _buff = GetBuff(); }

void BuffPresenter::Start() {
    if (_title && _buff) _title->SetText(_buff->Title);
    if (_buffIcon && _buff && !_buff->IconPath.empty()) _buffIcon->SetSprite(Assets::LoadShared<engine::Sprite>(_buff->IconPath));
    UpdateView();
}

void BuffPresenter::Update() { UpdateView(); }

// Gives 0 while no buff is set. It follows the current level, so its answer changes as soon as an
// upgrade is saved.
uint32_t BuffPresenter::NextPrice() const {
    return _buff ? _buff->GetLevelInfo(_buff->GetCurrentLevel() + 1).price : 0;
}

std::string BuffPresenter::GetFreeText() { return engine::I18n::Translate("Free"); }

void BuffPresenter::UpdateView() {
    if (!_buff) return;
    const int level = _buff->GetCurrentLevel();
    const uint32_t price = NextPrice();
    // The order of the tests matters: the top level beats everything, and coins beat a video. With
    // a price of 200 and 150 coins, COINS mode gives NOT_ENOUGH even if a video is ready, while a
    // mode that is neither COINS nor ADS gives VIDEO. In ADS mode 500 coins do not help: without a
    // video the look is NOT_ENOUGH.
    if (!_buff->CanUpgrade()) _look = Look::MAX;
    else if (Coins() >= price && CanBuyForCoins()) _look = Look::DEFAULT;
    else if (Ads::HasRewardVideo() && CanBuyForAds()) _look = Look::VIDEO;
    else _look = Look::NOT_ENOUGH;

    // Levels count from 0 in the data and from 1 on screen, so level 0 is shown as 1.
    if (_level) _level->SetText(engine::Format("{0}", level + 1));
    const bool video = _look == Look::VIDEO;
    // An unset picture leaves the current sprite in place instead of blanking the image.
    if (_background)
        if (const auto& bg = video ? _adsBackground : _defaultBackground) _background->SetSprite(bg);
    if (_look != Look::MAX && _icon) {
        if (auto& sprite = video ? _adsIcon : _defaultIcon) _icon->SetSprite(sprite);
    }
    if (_price) {
        if (_look != Look::MAX) _price->SetText(video ? GetFreeText() : engine::Format("{0}", price));
        if (_look != Look::MAX) _price->SetColor(_look == Look::NOT_ENOUGH ? SHORT_PRICE_COLOUR : PRICE_COLOUR);
        _price->GetGameObject().SetActive(_look != Look::MAX);
    }
    if (_icon) _icon->GetGameObject().SetActive(_look != Look::MAX);
    if (_message) {
        if (_look == Look::MAX) _message->SetText(engine::I18n::Translate("Max"));
        _message->GetGameObject().SetActive(_look == Look::MAX);
    }
    if (_shine) {
        // This runs every frame, so Play and Stop are called only when the state has to change.
        if (_look == Look::DEFAULT) {
            if (!_shine->IsPlaying()) _shine->Play();
        } else if (_shine->IsPlaying()) {
            _shine->Stop();
        }
    }
    if (_button) _button->SetInteractable(_look != Look::MAX);
}

void BuffPresenter::TryBuy() {
    // The handle stays running for the guard time in Purchase, which is what swallows a quick
    // second press.
    if (_buyRoutine.IsRunning()) return;
    _buyRoutine = StartRoutine(Purchase());
}

engine::Routine BuffPresenter::Purchase() {
    if (_buff && _buff->CanUpgrade()) {
        // Coins and video are tested at the time of the press, not taken from _look, which was set
        // at the last refresh.
        if (Coins() >= NextPrice() && CanBuyForCoins()) {
            BuyBuffLevel(false);
        } else if (Ads::HasRewardVideo() && CanBuyForAds()) {
            // The presenter can be destroyed while the video plays, so the callback holds a Ref
            // and tests it before buying.
            engine::Ref<BuffPresenter> self(this);
            Ads::ShowReward(
                PLACEMENT,
                [self] {
                    if (self) self->BuyBuffLevel(true);
                },
                [] {}, nullptr);
        }
    }
    // Presses in this time are ignored: one purchase per press.
    co_await engine::WaitForSeconds(BUY_GUARD_SECONDS);
}

void BuffPresenter::BuyBuffLevel(bool forFree) {
    if (!_buff) return;
    if (BuyCallback) BuyCallback();
    // The price must be read before UpgradeLevel: afterwards NextPrice would give the cost of the
    // level after the one just bought, and the statistics would report that.
    const uint32_t price = NextPrice();
    if (!forFree) {
        Save::Inventory().RemoveConsumableItem(EnumConsumable::COIN, price);
        if (WindowsController* windows = WindowsController::Current())
            if (CoinsCounterWindow* counter = windows->GetOrCreateWindow<CoinsCounterWindow>()) counter->UpdateCoinCounter();
    }
    Save::Buffs().UpgradeLevel(_buff->Type);
    if (!forFree)
        ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SINK, "gold", static_cast<float>(price), "buff",
                                          std::string(EnumName(_buff->Type)));
    UpdateView();
    PlayBuyEffect();
}

void BuffPresenter::PlayBuyEffect() {
    // The burst is created on the first purchase, as a child of this object, and played again on
    // later ones.
    if (!_buyVFX && _buyVFXPrefab) _buyVFX = engine::Ref<UiBurst>(engine::Instantiate(*_buyVFXPrefab, &GetTransform(), false));
    if (_buyVFX) _buyVFX->Play();
}

void BuffPresenter::SetDefaultAnimation() {
    if (_animator) _animator->SetBool(PulsingFlag(), false);
    if (_shine) _shine->Stop();
}

// The Pulsing flag stays set until SetDefaultAnimation, but the shine is decided anew by the next
// UpdateView, which stops it in any look but DEFAULT.
void BuffPresenter::SetSpecialAnimation() {
    if (_animator) _animator->SetBool(PulsingFlag(), true);
    if (_shine) _shine->Play();
}

} // namespace game
