/*
 * Runs a round in which keys are spent to open chests and the prizes are paid together at the end.
 * OnShow resets the view and builds the grid; each press goes through TryOpenChest, which spends a
 * key and adds the prize to _rewardCount. CheckOutOfKeys, called after each opening and every
 * frame, brings up the buttons when the keys or chests run out. OnClaim, or else hiding or
 * destroying the window, moves _rewardCount into the inventory and zeroes it, so each prize is
 * paid once.
 */
#include "game/ui/windows/rewards/ChestsWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Assets.h"
#include "game/core/Tween.h"
#include "game/economy/Save.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/rewards/ChestView.h"
#include "game/ui/windows/rewards/RewardCoins.h"

namespace game {

ENGINE_COMPONENT(ChestsWindow, game::Window)

void ChestsWindow::Reflect(engine::Reflector& r) {
    r.Field("_viewPrefab", &ChestsWindow::_viewPrefab)
        .Field("_title", &ChestsWindow::_title)
        .Field("_message", &ChestsWindow::_message)
        .Field("_counter", &ChestsWindow::_counter)
        .Field("_keysButton", &ChestsWindow::_keysButton)
        .Field("_claimButton", &ChestsWindow::_claimButton)
        .Field("_key1", &ChestsWindow::_key1)
        .Field("_key2", &ChestsWindow::_key2)
        .Field("_key3", &ChestsWindow::_key3)
        .Field("_keysRewardIcon", &ChestsWindow::_keysRewardIcon)
        .Field("_keysLoadIcon", &ChestsWindow::_keysLoadIcon)
        .Field("_row1", &ChestsWindow::_row1)
        .Field("_row2", &ChestsWindow::_row2)
        .Field("_row3", &ChestsWindow::_row3)
        .Field("_buttons", &ChestsWindow::_buttons)
        .Field("_keysLabel", &ChestsWindow::_keysLabel);
}

namespace {
uint32_t Keys() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY); }

WindowsController* Windows() { return WindowsController::Current(); }

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Returns null for a missing object or too few children, which SetActive ignores, so an incomplete
// key icon does no harm.
engine::GameObject* Child(engine::GameObject* go, int i) {
    if (!go) return nullptr;
    const auto& children = go->GetTransform().Children();
    return i < static_cast<int>(children.size()) ? &children[static_cast<size_t>(i)]->GetGameObject() : nullptr;
}

} // namespace

engine::GameObject* ChestsWindow::Key(int i) const {
    switch (i) {
    case 0: return _key1.Get();
    case 1: return _key2.Get();
    case 2: return _key3.Get();
    default: return nullptr;
    }
}

void ChestsWindow::OnShow(ChestsGenerator argument) {
    _windowClosing = false;
    _keysAdsRewardCount = 0;
    SetActive(_buttons.Get(), false);
    SetActive(_counter.Get(), true);
    SetActive(_message.Get(), true);
    SetActive(_title.Get(), true);

    // The key row starts from the used look: only the keys held show full.
    for (int i = 0; i < KEYS_SHOWN; ++i) {
        SetActive(Child(Key(i), 0), false);
        SetActive(Child(Key(i), 1), true);
    }
    // Must follow the reset above, because it touches only the icons of held keys. With 2 keys,
    // icons 0 and 1 turn full and icon 2 keeps its used look.
    ChangeKeysView(true);
    RefreshKeysLabel();

    if (_keysButton) {
        // OnShow can run again on the same window; without clearing, each showing would add
        // another handler and one press would call it several times.
        _keysButton->OnClick.Clear();
        _keysButton->OnClick.Add(this, &ChestsWindow::TakeKeysForAds);
        _keysButton->GetGameObject().SetActive(true);
        SetKeysButtonLook(Ads::HasRewardVideo());
    }
    if (_claimButton) {
        _claimButton->GetGameObject().SetActive(false);
        _claimButton->OnClick.Clear();
        _claimButton->OnClick.Add(this, &ChestsWindow::OnClaim);
    }
    FillGrid(argument.Rewards);
}

// Ready means pressable with the reward icon; otherwise the button is blocked and shows the
// loading icon.
void ChestsWindow::SetKeysButtonLook(bool ready) {
    if (_keysButton) _keysButton->SetInteractable(ready);
    if (_keysRewardIcon) _keysRewardIcon->GetGameObject().SetActive(ready);
    if (_keysLoadIcon) _keysLoadIcon->GetGameObject().SetActive(!ready);
}

void ChestsWindow::RefreshKeysLabel() {
    if (_keysLabel) _keysLabel->SetText(engine::Format(engine::I18n::Translate("Keys: {0}"), Keys()));
}

void ChestsWindow::OnClaim() {
    // One claim: the button is hidden for the coin flight and presses then do nothing.
    if (_windowClosing) return;
    RewardCoins::ShowCounter();
    // The coins are saved before the flight starts, and the zeroed count keeps PayUnclaimed from
    // adding them again when the window hides.
    if (_rewardCount > 0) Save::Inventory().AddConsumableItem(EnumConsumable::COIN, static_cast<uint32_t>(_rewardCount));
    _rewardCount = 0;
    StartRoutine(PreCloseRoutine());
}

void ChestsWindow::FillGrid(const std::vector<int32_t>& rewards) {
    // The old chests must leave _views as well, since AllOpen counts a dead reference as an open
    // chest.
    for (const auto& v : _views)
        if (v) engine::World::Destroy(&v->GetGameObject());
    _views.clear();
    CreateView(rewards, _row1.Get(), 0);
    CreateView(rewards, _row2.Get(), 3);
    CreateView(rewards, _row3.Get(), 6);
}

void ChestsWindow::CreateView(const std::vector<int32_t>& target, engine::Transform* parent, int firstIndex) {
    if (!parent) return;
    const auto slots = parent->Children();
    for (size_t k = 0; k < slots.size(); ++k) {
        // Position in the whole grid: slot 1 of the second row is 3 + 1 = 4, which takes target[4]
        // and the name Chest5. There must be a reward for every slot, or the window throws.
        const size_t index = static_cast<size_t>(firstIndex) + k;
        if (index >= target.size()) throw engine::ArgumentOutOfRangeException("index");
        ChestView* view = Assets::Create<ChestView>(_viewPrefab.Get());
        view->GetTransform().SetParent(slots[k], false);
        view->GetGameObject().SetName(engine::Format("Chest{0}", index + 1));
        view->SetCloseView();
        _views.emplace_back(view);
        const int prize = target[index];
        // The handler keeps a Ref, not the bare pointer, so a press does nothing once the chest is
        // destroyed.
        engine::Ref<ChestView> ref(view);
        if (engine::Button* b = view->GetButton())
            b->OnClick.Add([this, ref, prize] {
                if (ref) TryOpenChest(ref.Get(), prize);
            });
    }
}

void ChestsWindow::ChangeKeysView(bool status) {
    // Capped at the icons there are: 5 keys fill 3 icons.
    const int n = static_cast<int>(std::min<uint32_t>(Keys(), KEYS_SHOWN));
    for (int i = 0; i < n; ++i) {
        SetActive(Child(Key(i), 0), status);
        SetActive(Child(Key(i), 1), !status);
    }
}

void ChestsWindow::TryOpenChest(ChestView* view, int prizeValue) {
    // IsOpen keeps a second tap on the same chest from spending another key, and _windowClosing
    // refuses taps during the coin flight.
    if (!view || _windowClosing || Keys() < 1 || view->IsOpen()) return;
    view->SetOpenView(engine::Format("{0}", prizeValue));
    // More keys than icons: the row stays full until fewer than three are left.
    if (Keys() <= KEYS_SHOWN) DisableKeyView();
    OpenChest(prizeValue);
    RefreshKeysLabel();
    // The claim comes in the frame of the last key.
    CheckOutOfKeys();
}

// Empties the rightmost icon that is still full, so the row drains from right to left; with none
// full it does nothing.
void ChestsWindow::DisableKeyView() {
    for (int i = KEYS_SHOWN - 1; i >= 0; --i) {
        engine::GameObject* full = Child(Key(i), 0);
        if (full && full->ActiveSelf()) {
            full->SetActive(false);
            SetActive(Child(Key(i), 1), true);
            return;
        }
    }
}

// The prize is only collected here; the inventory gets the key's removal now and the coins at the
// claim or on hiding.
void ChestsWindow::OpenChest(int value) {
    Save::Inventory().RemoveConsumableItem(EnumConsumable::KEY, 1);
    _rewardCount += value;
}

// An empty grid does not count as open, so a window with keys but no chests built yet does not end
// its round.
bool ChestsWindow::AllOpen() const {
    return !_views.empty() && std::all_of(_views.begin(), _views.end(), [](const engine::Ref<ChestView>& v) { return !v || v->IsOpen(); });
}

void ChestsWindow::Update() { CheckOutOfKeys(); }

void ChestsWindow::CheckOutOfKeys() {
    // With more keys than chests the game ends when the grid is open.
    if (Keys() > 0 && !AllOpen()) return;
    // PreCloseRoutine hides both buttons, and without this test the next frame would show them
    // again during the flight.
    if (!_windowClosing) {
        SetActive(_message.Get(), false);
        SetActive(_counter.Get(), false);
        SetActive(_buttons.Get(), true);
        if (_keysButton) _keysButton->GetGameObject().SetActive(_keysAdsRewardCount < 2);
        if (_claimButton) _claimButton->GetGameObject().SetActive(true);
    }
    if (!_keysPulse.IsRunning()) _keysPulse = StartRoutine(KeysPulse());
    // While no video is ready the button is blocked and its reward icon hidden, so this asks again
    // each frame. Once a video is ready, SetKeysButtonLook makes the button pressable and the
    // asking stops.
    if (_keysButton && !_keysButton->Interactable() && !(_keysRewardIcon && _keysRewardIcon->GetGameObject().ActiveSelf())) {
        const bool ready = Ads::HasRewardVideo();
        SetKeysButtonLook(ready);
        if (ready && !_keysPulse.IsRunning()) _keysPulse = StartRoutine(KeysPulse());
    }
}

// One beat takes about 0.86 s: 0.33 s up to 1.1, a 0.1 s rest, 0.33 s back and another rest.
// Halfway up the scale is 1 + 0.1 * 0.5 = 1.05. The loop ends when the window goes inactive or the
// button is gone.
engine::Routine ChestsWindow::KeysPulse() {
    engine::Ref<engine::Button> button = _keysButton;
    auto scale = [button](float from, float to) {
        return Tween::Animate(0.33f, [button, from, to](float t) {
            const float s = from + (to - from) * std::clamp(t, 0.f, 1.f);
            if (button) button->GetTransform().SetLocalScale(engine::Vector3(s, s, 1.f));
        });
    };
    while (GetGameObject().ActiveInHierarchy() && button) {
        auto up = scale(1.f, 1.1f);
        co_await up;
        co_await engine::WaitForSeconds(0.1);
        auto down = scale(1.1f, 1.f);
        co_await down;
        co_await engine::WaitForSeconds(0.1);
    }
}

engine::Routine ChestsWindow::PreCloseRoutine() {
    RewardCoins::ShowCounter();
    // Set before the wait, so that neither CheckOutOfKeys nor a tap on a chest acts while the
    // coins fly.
    _windowClosing = true;
    if (_keysButton) _keysButton->GetGameObject().SetActive(false);
    if (_claimButton) _claimButton->GetGameObject().SetActive(false);
    SetActive(_title.Get(), false);
    auto flight = RewardCoins::FlyToCounter(GetGameObject());
    co_await flight;
    // The main window is asked for before this one closes.
    if (WindowsController* w = Windows()) w->ShowWindow<MainWindow>();
    Close();
}

// Zeroing the count makes a repeated call harmless: hiding and then destroying the window pays 120
// collected coins once.
void ChestsWindow::PayUnclaimed() {
    if (_rewardCount > 0) Save::Inventory().AddConsumableItem(EnumConsumable::COIN, static_cast<uint32_t>(_rewardCount));
    _rewardCount = 0;
}

void ChestsWindow::OnHided() {
    PayUnclaimed();
    // The pulse may be stopped in mid-beat, say at 1.05, so the scale is put back to 1 for the
    // next showing.
    StopRoutine(_keysPulse);
    if (_keysButton) _keysButton->GetTransform().SetLocalScale(engine::Vector3(1.f));
}

// A window destroyed without being hidden (the game closing) still pays.
void ChestsWindow::OnDestroy() { PayUnclaimed(); }

} // namespace game
