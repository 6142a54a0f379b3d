#include "game/core/G.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Engine.h"
#include "game/autogen/ConfGameBuffs.h"
#include "game/autogen/ConfGameLevels.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/config/BundleChecksum.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"
#include "game/core/DamagedData.h"
#include "game/core/Loader.h"
#include "game/core/Log.h"
#include "game/core/NullLoader.h"
#include "game/core/Settings.h"
#include "game/economy/Save.h"
#include "game/economy/TimeRewards.h"
#include "game/level/GameLoop.h"
#include "game/level/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PersistentChanges.h"
#include "game/services/Ads.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/IDFA.h"
#include "game/services/QuenvarSDK.h"
#include "game/services/SDK.h"
#include "game/services/Sound.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/DamagedDataScreen.h"
#include "game/ui/windows/rewards/RewardsQueue.h"
#include "game/ui/windows/settings/IDFAWindow.h"

namespace game {

ENGINE_COMPONENT(G, engine::Behaviour)

G::G() : _sdk(std::make_unique<SDK>()), _idfa(std::make_unique<IDFA>()), _timeRewards(std::make_unique<game::TimeRewards>()) {}

G::~G() {
    if (_frameEndedHandle) engine::Engine::FrameEnded().Remove(_frameEndedHandle);
    FlushReports();
    Quenvar::AnalyticsManager::SetDeferred(false);
    ConfigsLocator::Set(nullptr);
}

void G::Awake() {
    // A step that fails ends the creation there: nothing later runs on what
    // it left half made, and the start routine never begins.
    try {
        LoadConfigs();
        LoadGameSettings();
        LoadGameState();
        CheckDataDirectory();
        // The end of each frame: its save first, then its analytics lines, so
        // the analytics never tell of a win that the save does not hold yet.
        Quenvar::AnalyticsManager::SetDeferred(true);
        _frameEndedHandle = engine::Engine::FrameEnded().Add([this] {
            SaveIfChanged();
            FlushReports();
        });
        _game = engine::Ref<GameLoop>(Assets::CreateImmortal<GameLoop>("Main/Game"));
        _windows = engine::Ref<WindowsController>(Assets::CreateImmortal<WindowsController>("Main/Windows"));
        // The window layer draws through the camera rig's UI camera.
        CameraController::SetWindowCanvasLocator([] {
            G* g = G::Instance();
            return g && g->Windows() ? g->Windows()->Canvas() : nullptr;
        });
        CameraManager::Init();
        Sound::Init();
        // The player's stored switches hold from the first frame: a game whose
        // sound was turned off starts silent.
        GameSettings::ApplyPlayerSettings();
        Ads::Init();
    } catch (const std::exception& e) {
        FailStart(e.what());
    }
}

void G::FailStart(const std::string& reason) {
    _startFailed = true;
    DamagedData::Report(reason);
    DamagedDataScreen::Show();
    // Nothing waits for a player there: the run ends with the damaged-data status.
    if (engine::Application::IsHeadless()) engine::Application::Quit();
}

void G::Start() {
    if (!_startFailed) StartRoutine(Init());
}

void G::LoadConfigs() {
    auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
    BundleChecksum::Require(bundle->Bytes(), Assets::Load<engine::TextAsset>(BundleChecksum::RESOURCE_PATH)->Bytes());
    _configs = std::make_unique<game::Configs>();
    ConfigsLocator::Set(_configs.get());
    _configs->Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes())));
}

void G::LoadGameSettings() {
    GameSettings::Load(_configs->Get<ConfGameLevels>("@game_levels"), _configs->Get<ConfGameBuffs>("@game_buffs"));
}

void G::LoadGameState() {
    _gameData = std::make_unique<GameData>(Settings::VERSION);
    _gameData->UnregisterPersistentStructures();
    _gameData->RegisterPersistentStructures(
        {&game::TimeRewards::Offline(), &game::TimeRewards::Daily(), &Save::Progress(), &Save::Inventory(), &Save::Buffs()});
    _gameData->TryLoadOrCreateNew();
    // What the load itself set up is what the file holds (or a new game that
    // the first change or the first pause writes).
    PersistentChanges::Take();
}

void G::CheckDataDirectory() {
    _progressUnsaved = false;
    std::string dir = std::filesystem::path(_gameData->DataFile()).parent_path().string();
    std::string reason;
    if (GameData::IsDirectoryWritable(dir, &reason)) return;
    _saveUnavailableReason = reason;
    _progressUnsaved = true;
    // The save's own failure is the error line; this says why from the start.
    Log::Warn("The data directory " + dir + " cannot be written (" + reason + "): progress will not be kept");
}

engine::Routine G::Init() {
    _windows->Init();
    NullLoader nullLoader;
    ILoader* loader = Loader::Instance();
    if (!loader) loader = &nullLoader;
    co_await loader->Load(_sdk.get(), 0.2f);
    // The real time rewards take the placeholders' place in the saved state.
    _timeRewards->SetSwap([this](ITimeReward& old, ITimeReward& replacement) {
        if (_gameData) _gameData->ReplacePersistentStructure(&old, &replacement);
    });
    co_await loader->Load(_timeRewards.get(), 0.5f);
    _game->Init();
    _game->CreateLevel(_firstLevelOverride >= 0 ? static_cast<uint32_t>(_firstLevelOverride) : Save::Progress().LevelId());
    loader->Close();
    if (!IsRecordMode()) _windows->StartRoutine(RewardsQueue::ShowTimeRewards(*_windows));
    co_await _idfa->Wait();
    if (_showConsentPrompt) _windows->ShowWindow<IDFAWindow>();
}

bool G::SaveGameState() {
    // A start that failed leaves the save as it was on disk.
    if (!_gameData || _startFailed) return false;
    // Whatever was marked so far goes into this save.
    PersistentChanges::Take();
    // GameData says a failure once, with its file and reason, and counts repeats.
    if (!_gameData->SaveLocal().IsOk()) {
        _progressUnsaved = true;
        _retryAtFrame = engine::Time::FrameCount() + RETRY_FRAMES;
        return false;
    }
    _progressUnsaved = false;
    _retryAtFrame = -1;
    // What the analytics tell of this frame is now safe to tell; the markers
    // of the good save come after it.
    FlushReports();
    _gameData->RememberSuccessfulSave();
    return true;
}

void G::SaveIfChanged() {
    bool retry = _retryAtFrame >= 0 && engine::Time::FrameCount() >= _retryAtFrame;
    if (!retry && (!PersistentChanges::Pending() || _retryAtFrame >= 0)) return;
    SaveGameState();
}

void G::OnApplicationPause(bool paused) {
    if (paused) {
        // The time away counts from the moment the player leaves.
        RewardsQueue::RestartOfflineClock();
        SaveGameState();
        FlushReports();
    } else {
        _sdk->TenjinConnect();
    }
}

void G::OnApplicationQuit() {
    RewardsQueue::RestartOfflineClock();
    SaveGameState();
    FlushReports();
}

void G::FlushReports() {
    if (auto* analytics = Quenvar::QuenvarSDK::Analytics()) analytics->Flush();
}

} // namespace game
