/*
 * Pays a coin amount handed over at showing, plain or multiplied. OnShow clears _paid, starts the
 * buttons and stores the amount; the section's result then goes through AddCoins and on to
 * PreCloseRoutine, which flies the coins before closing. A failed video pays nothing and restarts
 * the buttons, so the player can still choose.
 */
#include "game/ui/windows/rewards/OfflineWindow.h"

#include <algorithm>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/Save.h"
#include "game/services/ProductStatistics.h"
#include "game/ui/windows/rewards/RewardCoins.h"
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(OfflineWindow, game::Window)

void OfflineWindow::Reflect(engine::Reflector& r) {
    r.Field("_rewardButtons", &OfflineWindow::_rewardButtons).Field("_coinsEarn", &OfflineWindow::_coinsEarn);
}

void OfflineWindow::OnInit() {
    if (_rewardButtons) {
        _rewardButtons->SetPlacement(PLACEMENT);
        _rewardButtons->Begin();
        _rewardButtons->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
    }
}

void OfflineWindow::OnShow(int argument) {
    _paid = false;
    if (_rewardButtons) {
        _rewardButtons->Show();
        _rewardButtons->Begin();
    }
    RewardCoins::ShowCounter();
    // A negative argument counts as 0, which also keeps the unsigned conversion in AddCoins from
    // turning it into a huge number.
    _bonusAmount = std::max(0, argument);
    if (_coinsEarn) _coinsEarn->SetText(engine::Format("{0}", _bonusAmount));
}

void OfflineWindow::OnRewardSectionResult(EnumRewardResult result) {
    // Paid once: presses while the coins fly do nothing.
    if (_paid) return;
    switch (result) {
    case EnumRewardResult::SKIP:
        AddCoins(1);
        StartRoutine(PreCloseRoutine());
        break;
    case EnumRewardResult::NEED_REWARD:
        // The multiplier is at least 1, so a watched video never pays less than skipping.
        AddCoins(_rewardButtons ? std::max(1, _rewardButtons->Power()) : 1);
        StartRoutine(PreCloseRoutine());
        break;
    case EnumRewardResult::FAIL:
        if (_rewardButtons) _rewardButtons->Begin();
        break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
}

void OfflineWindow::AddCoins(int multiplier) {
    if (_paid) return;
    _paid = true;
    // With a bonus of 250 and a multiplier of 3 this gives 750. The product is taken in 64 bits
    // and capped at the 32-bit maximum, so a large one doesn't wrap to a small payout.
    const uint64_t wide = static_cast<uint64_t>(std::max(0, multiplier)) * static_cast<uint64_t>(_bonusAmount);
    const uint32_t coins = static_cast<uint32_t>(std::min<uint64_t>(wide, std::numeric_limits<uint32_t>::max()));
    ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SOURCES, "gold", static_cast<float>(coins), "offline",
                                      std::to_string(EnumHelper::COIN_ID));
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, coins);
}

engine::Routine OfflineWindow::PreCloseRoutine() {
    // The buttons go first, so they aren't on screen during the flight, which is awaited before
    // the main window returns and this one closes.
    if (_rewardButtons) _rewardButtons->Hide();
    auto flight = RewardCoins::FlyToCounter(GetGameObject());
    co_await flight;
    RewardCoins::BackToMain();
    Close();
}

} // namespace game
