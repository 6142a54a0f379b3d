/*
 * Owns the session object, passes its outcomes on as events and keeps the saved progress in step
 * with them. Init must run before a level is created or launched, because it makes the session
 * those calls use. A level that cannot be loaded sends control back here; the progress then moves
 * on and the next level is requested, until too many skips in a row restore the progress from
 * before the first one.
 */
#include "game/level/GameLoop.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Application.h"
#include "game/autogen/DataGame.h"
#include "game/core/DamagedData.h"
#include "game/core/G.h"
#include "game/core/Log.h"
#include "game/economy/Save.h"
#include "game/level/GameSettings.h"
#include "game/persistence/PersistentChanges.h"
#include "game/level/Session.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"

namespace game {

ENGINE_COMPONENT(GameLoop, engine::Behaviour)

void GameLoop::Init() {
    _session = engine::Ref<game::Session>(CreateSession());
    _session->Init([this] { OnVictory(); }, [this] { OnLose(); });
    _session->SetUnavailable([this](int levelIndex) { OnLevelUnavailable(levelIndex); });
}

// Defined here because the header only forward-declares DataGame, and destroying the unique_ptr
// needs the complete type.
GameLoop::~GameLoop() = default;

Session* GameLoop::CreateSession() {
    auto* go = engine::GameObject::Create("Session");
    go->GetTransform().SetParent(&GetTransform(), false);
    return go->AddComponent<game::Session>();
}

void GameLoop::CreateLevel(uint32_t levelIndex) { _session->LoadLevel(static_cast<int>(levelIndex)); }

void GameLoop::RestartLevel() { CreateLevel(Save::Progress().LevelId()); }

void GameLoop::LaunchLevel() {
    Launch.Invoke();
    StartRoutine(_session->Launch());
}

// A finished run ends any row of skips, so the count and the snapshot are dropped. The progress
// moves on before the event is raised, so listeners already see the new progress.
void GameLoop::OnVictory() {
    _skipsInARow = 0;
    _beforeSkips.reset();
    Save::Progress().IncLevel();
    Victory.Invoke();
}

void GameLoop::OnLose() {
    _skipsInARow = 0;
    _beforeSkips.reset();
    Lose.Invoke();
}

namespace {
constexpr std::string_view LEVEL_PREFIX = "Level ";
constexpr std::string_view SCENE_SUFFIX = ".scene.json";
} // namespace

std::optional<std::pair<int, int>> GameLoop::ShippedLevelRange() {
    std::optional<std::pair<int, int>> range;
    for (const std::string& file : engine::Resources::List("scenes")) {
        std::string_view name(file);
        if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
        if (!name.starts_with(LEVEL_PREFIX) || !name.ends_with(SCENE_SUFFIX)) continue;
        // The prefix has no dot and the suffix starts with one, so the two cannot overlap and the
        // subtraction cannot wrap. "Level 12.scene.json" leaves "12".
        name = name.substr(LEVEL_PREFIX.size(), name.size() - LEVEL_PREFIX.size() - SCENE_SUFFIX.size());
        int n = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
        // The number must fill the whole remainder: "3b" stops before the end and an empty
        // remainder is a parse error, so both files are passed over.
        if (ec != std::errc() || end != name.data() + name.size()) continue;
        range = range ? std::pair(std::min(range->first, n), std::max(range->second, n)) : std::pair(n, n);
    }
    return range;
}

bool GameLoop::IsShippedLevel(int level) {
    return engine::Resources::Exists("scenes/" + std::string(LEVEL_PREFIX) + std::to_string(level) + std::string(SCENE_SUFFIX));
}

// The floor of 1 lets one skip through even when no levels are configured.
int GameLoop::SkipLimit() { return std::max<int>(1, static_cast<int>(GameSettings::Levels().GetAll().size())); }

void GameLoop::OnLevelUnavailable(int levelIndex) {
    PlayerProgress& progress = Save::Progress();
    // Only the first skip of a row takes the snapshot; taking it again later would save progress
    // that had already been moved by skipping.
    if (_skipsInARow == 0) {
        _beforeSkips = std::make_unique<DataGame>();
        progress.Save(*_beforeSkips);
    }
    // The count goes up before the comparison: with three configured levels, failures one to three
    // each request another level and the fourth gives up.
    if (++_skipsInARow > SkipLimit()) {
        progress.Load(*_beforeSkips);
        // The skips were saved as they happened; the restored progress replaces them.
        PersistentChanges::Mark();
        _skipsInARow = 0;
        _beforeSkips.reset();
        DamagedData::Report("no level scene could be loaded");
        if (engine::Application::IsHeadless()) {
            engine::Application::Quit();
            return;
        }
        G* g = G::Instance();
        if (WindowsController* w = g ? g->Windows() : nullptr) w->ShowWindow<MainWindow>();
        return;
    }
    progress.IncLevel();
    Log::Warn("Level " + std::to_string(levelIndex) + " skipped; next: level " + std::to_string(progress.LevelId()));
    CreateLevel(progress.LevelId());
}

} // namespace game
