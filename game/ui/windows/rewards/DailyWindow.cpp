/*
 * Shows a daily reward as a grid of day cards and pays out today's item. OnShow takes the reward,
 * clears the claim state and builds the grid; the button section later reports a result to
 * OnRewardSectionResult, which settles the multiplier, calls TakeReward and starts
 * PreCloseRoutine. The _claimed flag ties these steps together: OnShow clears it, TakeReward sets
 * it, and later results are ignored. _isCoinsReward decides whether the window closes after one
 * frame or waits for the coin flight.
 */
#include "game/ui/windows/rewards/DailyWindow.h"

#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Sprite.h"
#include "game/core/Assets.h"
#include "game/economy/DailyReward.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/Save.h"
#include "game/ui/windows/rewards/DailyRewardView.h"
#include "game/ui/windows/rewards/RewardCoins.h"
#include "game/ui/windows/rewards/TimerRewardButtonsSection.h"

namespace game {

ENGINE_COMPONENT(DailyWindow, game::Window)

void DailyWindow::Reflect(engine::Reflector& r) {
    r.Field("_rewardSection", &DailyWindow::_rewardSection)
        .Field("_viewPrefab", &DailyWindow::_viewPrefab)
        .Field("_title", &DailyWindow::_title)
        .Field("_row1", &DailyWindow::_row1)
        .Field("_row2", &DailyWindow::_row2)
        .Field("_row3", &DailyWindow::_row3)
        .Field("_isCoinsReward", &DailyWindow::_isCoinsReward);
}

void DailyWindow::OnInit() {
    if (_rewardSection) _rewardSection->SetCallback([this](EnumRewardResult r) { OnRewardSectionResult(r); });
}

void DailyWindow::OnShow(std::shared_ptr<DailyReward> argument) {
    if (!argument) throw engine::ArgumentNullException("argument");
    _dailyReward = std::move(argument);
    _claimed = false;
    _powerAmount = 1;
    // Decided once per showing from today's item: it hides the reward button below and makes
    // OnRewardSectionResult ignore the section's multiplier.
    _canPowerAmount = _dailyReward->GetItemForTheDay(_dailyReward->DayIndex).canMultiplie;
    if (_rewardSection) {
        _rewardSection->Show();
        if (!_canPowerAmount) _rewardSection->HideRewardButton();
    }
    if (_title) _title->SetActive(true);
    FillGrid();
}

// Cards from an earlier fill are destroyed first, so refilling doesn't stack new cards in the same
// slots. The offsets 0, 3 and 6 give a continuous run of days when the first two rows have three
// slots each.
void DailyWindow::FillGrid() {
    for (const auto& c : _cards)
        if (c) engine::World::Destroy(&c->GetGameObject());
    _cards.clear();
    _todayReward = {};
    CreateView(_row1.Get(), 0);
    CreateView(_row2.Get(), 3);
    CreateView(_row3.Get(), 6);
}

// The row's children set how many cards are made, and each slot's day is the row's offset plus its
// position. In the second row (offset 3), slot 1 is day index 4, so its object is named "Day5".
void DailyWindow::CreateView(engine::Transform* parent, int dayIndex) {
    if (!parent || !_dailyReward) return;
    const int today = _dailyReward->DayIndex;
    const auto slots = parent->Children();
    for (size_t k = 0; k < slots.size(); ++k) {
        const int day = dayIndex + static_cast<int>(k);
        const ConfRewardItem& item = _dailyReward->GetItemForTheDay(day);
        DailyRewardView* card = Assets::Create<DailyRewardView>(_viewPrefab.Get());
        card->GetTransform().SetParent(slots[k], false);
        card->GetGameObject().SetName(engine::Format("Day{0}", day + 1));
        _cards.emplace_back(card);
        // Claimed days say so, today is today, the days to come are numbered.
        std::string caption = day < today    ? engine::I18n::Translate("Earned")
                              : day == today ? engine::I18n::Translate("Today")
                                             : engine::Format(engine::I18n::Translate("Day {0}"), day + 1);
        card->SetItemView(Assets::LoadShared<engine::Sprite>(item.iconPath), caption);
        // With today at index 2, days 0 and 1 get the received view, and day 2 gets it too before
        // SetNewView is applied.
        if (day <= today) card->SetReceivedView();
        if (day == today) {
            _todayReward = engine::Ref<DailyRewardView>(card);
            card->SetNewView();
        }
        // When today is also the last day, the card keeps its today look.
        if (day == _dailyReward->DaysCount() - 1 && day != today) card->ChangeBackground(DailyRewardView::BackgroundEnum::LAST_DAY);
    }
}

void DailyWindow::OnRewardSectionResult(EnumRewardResult result) {
    // One claim per showing: a second press while the window goes does nothing.
    if (_claimed) return;
    switch (result) {
    // A failed video still pays the plain amount, since _powerAmount stays 1 from OnShow.
    case EnumRewardResult::SKIP:
    case EnumRewardResult::FAIL: TakeReward(); break;
    case EnumRewardResult::NEED_REWARD:
        RewardCoins::ShowCounter();
        _powerAmount = _canPowerAmount && _rewardSection ? _rewardSection->Power() : 1;
        TakeReward();
        break;
    default: throw engine::ArgumentOutOfRangeException("result");
    }
    StartRoutine(PreCloseRoutine());
}

void DailyWindow::TakeReward() {
    if (!_dailyReward || _claimed) return;
    // Set before the reward is asked for, so an empty answer also uses up the claim; nothing is
    // added then, but the window still closes.
    _claimed = true;
    std::optional<ConfRewardItem> item = _dailyReward->GetReward();
    if (!item) return;
    // Multiplied in 64 bits and capped to what the inventory call takes: 3,000,000,000 times 2 is
    // 6,000,000,000, stored as 4,294,967,295 instead of wrapping.
    const uint64_t amount = static_cast<uint64_t>(item->item.amount) * static_cast<uint64_t>(std::max(1, _powerAmount));
    Save::Inventory().AddPurchaseItem(item->item.protoId,
                                      static_cast<uint32_t>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max())));
    // Coins fly to the counter; keys and skins need no flight.
    if (item->item.protoId == EnumHelper::COIN_ID) _isCoinsReward = true;
}

engine::Routine DailyWindow::PreCloseRoutine() {
    // The card changes before the frame wait, so the new background can be drawn before a window
    // without a coin flight closes.
    if (_todayReward) _todayReward->ChangeBackground(DailyRewardView::BackgroundEnum::RECEIVED);
    co_await engine::NextFrame();
    if (!_isCoinsReward) {
        Close();
        co_return;
    }
    if (_rewardSection) _rewardSection->Hide();
    if (_title) _title->SetActive(false);
    RewardCoins::ShowCounter();
    auto flight = RewardCoins::FlyToCounter(GetGameObject());
    co_await flight;
    RewardCoins::BackToMain();
    Close();
}

} // namespace game
