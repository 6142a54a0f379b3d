/*
 * Drives one level at a time through routines and callbacks. LoadLevel runs DoLoadLevel, which
 * clears away the previous scene and hands the new Level to Bind; Launch or DebugLaunch then plays
 * it, and its OnFinished event leads to Win or Lose. These steps share `_level`, which can be null
 * when they run. If the main, win or lose window cannot be shown, the game loop is asked directly
 * for the next step, so the flow does not wait on a missing window.
 */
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
#include "game/level/GameLoop.h"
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

// A window whose template is missing or broken is said (the Assets error)
// and the flow goes on without it: null stands for "not shown".
template <class W> W* TryShow(WindowsController* w) {
    // No controller also counts as "not shown", but without a log line.
    if (!w) return nullptr;
    try {
        return w->ShowWindow<W>();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// Records are keyed by the number of completed levels, not by the scene index, so Win and Lose
// fetch theirs before running callbacks that may change progress.
Quenvar::ILevel* AnalyticsLevel() {
    auto* analytics = Quenvar::QuenvarSDK::Analytics();
    if (!analytics) return nullptr;
    return &analytics->GetLevel(static_cast<int>(Save::Progress().CompletedLevels()));
}
} // namespace

// Either callback may be empty; Win and Lose test them before calling.
void Session::Init(std::function<void()> victory, std::function<void()> lose) {
    _victory = std::move(victory);
    _lose = std::move(lose);
}

void Session::LoadLevel(int levelIndex) { StartRoutine(DoLoadLevel(levelIndex)); }

engine::Routine Session::DoLoadLevel(int levelIndex) {
    // `_levelBound` remembers that a level was bound even if the reference has since gone null; in
    // that case there is only the warning and nothing to unload. The old scene must go first,
    // because loading is additive and the search below could otherwise find the old Level.
    if (_levelBound) {
        Log::Warn("Level != null");
        if (game::Level* old = _level.Get()) {
            if (engine::Scene* scene = old->SceneInfo()) co_await engine::SceneManager::UnloadSceneAsync(scene);
        }
    }
    Log::Info(engine::Format("{0} built in scenes.", engine::SceneManager::SceneCountInBuildSettings()));
    Log::Info(engine::Format("Loading level at index {0}.", levelIndex));
    const std::string sceneName = engine::Format("Level {0}", levelIndex);
    auto load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    co_await load;

    // The scene loader has said what is wrong with the file; a scene that
    // loaded but holds no usable level is said here. Either way the level is
    // given up, never waited for.
    std::string failure;
    game::Level* level = load->Failed() ? nullptr : engine::SceneManager::FindObjectOfType<game::Level>();
    if (!level) {
        failure = kFailedToLoadLevel;
    } else {
        try {
            Bind(level);
        } catch (const std::exception& e) {
            // Only the text is kept here, since co_await is not allowed inside a catch handler;
            // the unloading happens below. Bind subscribes before Init, so a throwing Init leaves
            // the handler attached and it has to be removed.
            failure = std::string(kFailedToLoadLevel) + ": " + e.what();
            level->OnFinished.Remove(this, &Session::OnLevelFinished);
        }
    }
    if (!failure.empty()) {
        // Cleared before the unload is awaited, so a Launch during the wait finds no level and
        // returns.
        _level = {};
        _levelBound = false;
        Log::Error(failure + " (" + sceneName + ")");
        if (engine::Scene* half = load->GetScene(); half && half->IsLoaded()) co_await engine::SceneManager::UnloadSceneAsync(half);
        if (_unavailable) _unavailable(levelIndex);
        co_return;
    }
    if (G::IsRecordMode()) {
        DebugLaunch();
    } else {
        WindowsController* w = Windows();
        // Only the main window decides the fallback; a missing coins counter does not stop the
        // player from starting.
        MainWindow* main = TryShow<MainWindow>(w);
        TryShow<CoinsCounterWindow>(w);
        if (!main) LaunchWithoutMainWindow();
    }
    co_await engine::NextFrame();
}

void Session::LaunchWithoutMainWindow() {
    Log::Warn("No main window: the level starts at once");
    G* g = G::Instance();
    if (g && g->Game()) g->Game()->LaunchLevel();
}

// The reference and the subscription are in place before Init, so an outcome raised during Init
// would still reach OnLevelFinished. Exceptions from Init pass to the caller.
void Session::Bind(game::Level* level) {
    _level = engine::Ref<game::Level>(level);
    _levelBound = true;
    level->OnFinished.Add(this, &Session::OnLevelFinished);
    level->Init();
}

engine::Routine Session::Launch() {
    game::Level* level = _level.Get();
    // Nothing to start when no level could be loaded.
    if (!level) co_return;
    level->Play();
    if (auto* record = AnalyticsLevel()) record->ProgressionStart();
    if (WindowsController* w = Windows()) w->CloseWindow<CoinsCounterWindow>();
    co_await engine::NextFrame();
}

// Starts the level without the analytics record or the window closing that Launch does.
void Session::DebugLaunch() {
    if (game::Level* level = _level.Get()) level->PlayImmediate();
}

// Binds a Level that is already in an open scene, with no loading and no waiting. Unlike
// DoLoadLevel it catches nothing, so an exception from the window or from Bind reaches the caller.
void Session::LoadExistingLevel() {
    if (!G::IsRecordMode())
        if (WindowsController* w = Windows()) w->ShowWindow<MainWindow>();
    game::Level* level = engine::SceneManager::FindObjectOfType<game::Level>();
    if (!level) Error::Verify(false, kFailedToLoadLevel);
    Bind(level);
    if (G::IsRecordMode()) level->PlayImmediate();
}

// Results other than SUCCESS and FAIL are ignored.
void Session::OnLevelFinished(LevelGoalResult result) {
    if (result == LevelGoalResult::SUCCESS) Win();
    else if (result == LevelGoalResult::FAIL) Lose();
}

// Record mode skips the coins, the analytics and the window, yet still runs the victory callback.
void Session::Win() {
    bool shown = false;
    if (!G::IsRecordMode()) {
        game::Level* level = _level.Get();
        // The score is clamped before the unsigned cast: -5 would otherwise become 4294967291
        // coins' worth of score. A missing level or character counts as 0.
        uint32_t score = level && level->Character() ? static_cast<uint32_t>(std::max(0, level->Character()->CollectedProductsScore())) : 0;
        // "Coupon Clipper" raises the pay for the products.
        uint32_t earned = RunBuffs::WinCoins(score);
        // Read before the coins are added, so the record gets the old balance: with 30 held and 12
        // earned it receives 12 and 30.
        uint32_t before = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
        if (auto* record = AnalyticsLevel()) record->ProgressionComplete().EarnMoney(static_cast<int>(earned), static_cast<int>(before));
        shown = TryShow<WinWindow>(Windows()) != nullptr;
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN, earned);
    }
    if (_victory) _victory();
    // Without its window the win goes on as skipping the window would: to
    // the level the progress now names.
    if (!shown && !G::IsRecordMode()) {
        G* g = G::Instance();
        if (g && g->Game()) g->Game()->CreateLevel(Save::Progress().LevelId());
    }
}

void Session::Lose() {
    if (auto* record = AnalyticsLevel()) record->ProgressionFailed();
    bool shown = TryShow<LoseWindow>(Windows()) != nullptr;
    if (_lose) _lose();
    // Without its window the level is played again at once.
    if (!shown) {
        G* g = G::Instance();
        if (g && g->Game()) g->Game()->RestartLevel();
    }
}

} // namespace game
