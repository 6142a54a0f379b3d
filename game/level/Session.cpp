#include <algorithm>

#include "game/level/Session.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringFormat.h"
#include "game/core/Error.h"
#include "game/core/G.h"
#include "game/core/Log.h"
#include "game/economy/EnumHelper.h"
#include "game/economy/RunBuffs.h"
#include "game/economy/Save.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/level/Level.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/QuenvarSDK.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/run/WinWindow.h"

namespace game {

ENGINE_COMPONENT(Session, engine::Behaviour)

namespace {
constexpr const char* kFailedToLoadLevel = "Failed to load level";

WindowsController* Windows() {
    G* g = G::Instance();
    return g ? g->Windows() : nullptr;
}

Quenvar::ILevel* AnalyticsLevel() {
    auto* analytics = Quenvar::QuenvarSDK::Analytics();
    if (!analytics) return nullptr;
    return &analytics->GetLevel(static_cast<int>(Save::Progress().CompletedLevels()));
}
} // namespace

void Session::Init(std::function<void()> victory, std::function<void()> lose) {
    _victory = std::move(victory);
    _lose = std::move(lose);
}

void Session::LoadLevel(int levelIndex) { StartRoutine(DoLoadLevel(levelIndex)); }

engine::Routine Session::DoLoadLevel(int levelIndex) {
    if (_levelBound) {
        Log::Warn("Level != null");
        if (game::Level* old = _level.Get()) {
            if (engine::Scene* scene = old->SceneInfo()) co_await engine::SceneManager::UnloadSceneAsync(scene);
        }
    }
    Log::Info(engine::Format("{0} built in scenes.", engine::SceneManager::SceneCountInBuildSettings()));
    Log::Info(engine::Format("Loading level at index {0}.", levelIndex));
    co_await engine::SceneManager::LoadSceneAsync(engine::Format("Level {0}", levelIndex), engine::LoadSceneMode::Additive);

    game::Level* level = engine::SceneManager::FindObjectOfType<game::Level>();
    if (!level) {
        _level = {};
        _levelBound = false;
        Error::Verify(false, kFailedToLoadLevel);
    }
    Bind(level);
    if (G::IsRecordMode()) {
        DebugLaunch();
    } else if (WindowsController* w = Windows()) {
        w->ShowWindow<MainWindow>();
        w->ShowWindow<CoinsCounterWindow>();
    }
    co_await engine::NextFrame();
}

void Session::Bind(game::Level* level) {
    _level = engine::Ref<game::Level>(level);
    _levelBound = true;
    level->OnFinished.Add(this, &Session::OnLevelFinished);
    level->Init();
}

engine::Routine Session::Launch() {
    if (game::Level* level = _level.Get()) level->Play();
    if (auto* record = AnalyticsLevel()) record->ProgressionStart();
    if (WindowsController* w = Windows()) w->CloseWindow<CoinsCounterWindow>();
    co_await engine::NextFrame();
}

void Session::DebugLaunch() {
    if (game::Level* level = _level.Get()) level->PlayImmediate();
}

void Session::LoadExistingLevel() {
    if (!G::IsRecordMode())
        if (WindowsController* w = Windows()) w->ShowWindow<MainWindow>();
    game::Level* level = engine::SceneManager::FindObjectOfType<game::Level>();
    if (!level) Error::Verify(false, kFailedToLoadLevel);
    Bind(level);
    if (G::IsRecordMode()) level->PlayImmediate();
}

void Session::OnLevelFinished(LevelGoalResult result) {
    if (result == LevelGoalResult::SUCCESS) Win();
    else if (result == LevelGoalResult::FAIL) Lose();
}

void Session::Win() {
    if (!G::IsRecordMode()) {
        game::Level* level = _level.Get();
        uint32_t score = level && level->Character() ? static_cast<uint32_t>(std::max(0, level->Character()->CollectedProductsScore())) : 0;
        // "Coupon Clipper" raises the pay for the products.
        uint32_t earned = RunBuffs::WinCoins(score);
        uint32_t before = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
        if (auto* record = AnalyticsLevel()) record->ProgressionComplete().EarnMoney(static_cast<int>(earned), static_cast<int>(before));
        if (WindowsController* w = Windows()) w->ShowWindow<WinWindow>();
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, earned);
    }
    if (_victory) _victory();
}

void Session::Lose() {
    if (auto* record = AnalyticsLevel()) record->ProgressionFailed();
    if (WindowsController* w = Windows()) w->ShowWindow<LoseWindow>();
    if (_lose) _lose();
}

} // namespace game
