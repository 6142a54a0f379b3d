#pragma once
// The bootstrap of the main scene and the owner of the long-lived services:
// the window manager, the game loop, the configuration registry, the save
// state, the SDK start-up, the tracking consent and the time rewards.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace game {

class Configs;
class GameData;
class GameLoop;
class IDFA;
class SDK;
class TimeRewards;
class WindowsController;

class G : public Singleton<G> {
    ENGINE_TYPE(G)
public:
    static void Reflect(engine::Reflector&) {}

    G();
    ~G() override;

    WindowsController* Windows() const { return _windows.Get(); }
    GameLoop* Game() const { return _game.Get(); }
    game::Configs* Configs() const { return _configs.get(); }
    game::TimeRewards& TimeRewards() const { return *_timeRewards; }
    GameData* Data() const { return _gameData.get(); }

    static bool IsRecordMode() { return _isRecordMode; }
    static void SetRecordMode(bool on) { _isRecordMode = on; }

    // Writes the save now (pause, quit, and the end of a frame in which a
    // saved model changed). False when nothing could be written.
    bool SaveGameState();

    // Why progress cannot be saved, found when the game started with a data
    // directory it cannot write; empty when it can. The main window shows it.
    const std::string& SaveUnavailableReason() const { return _saveUnavailableReason; }
    // Whether the player's progress is not on disk: the data directory could
    // not be written at start or the last save failed. Kept after G is gone,
    // for the exit status of a headless run.
    static bool ProgressUnsaved() { return _progressUnsaved; }

    // Testing aid: the first level created is this one instead of the saved
    // progress's (negative: no override).
    static void SetFirstLevelOverride(int level) { _firstLevelOverride = level; }
    // Testing aid: the tracking-consent prompt is shown once the start has
    // passed its consent step (nothing shows it otherwise in this build).
    static void SetShowConsentPrompt(bool on) { _showConsentPrompt = on; }

    // True when a creation step failed: the damaged-data screen is shown
    // instead of the game, and nothing is saved.
    bool StartFailed() const { return _startFailed; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void FailStart(const std::string& reason);
    void LoadConfigs();
    void LoadGameSettings();
    void LoadGameState();
    void CheckDataDirectory();
    // End of every frame: one save when a saved model changed in it.
    void SaveIfChanged();
    // Writes the analytics lines held during the frame.
    static void FlushReports();
    engine::Routine Init();

    std::unique_ptr<SDK> _sdk;
    std::unique_ptr<IDFA> _idfa;
    std::unique_ptr<game::TimeRewards> _timeRewards;
    std::unique_ptr<game::Configs> _configs;
    std::unique_ptr<GameData> _gameData;
    engine::Ref<WindowsController> _windows;
    engine::Ref<GameLoop> _game;
    bool _startFailed = false;
    uint64_t _frameEndedHandle = 0;
    std::string _saveUnavailableReason;
    // After a failed save the changes are tried again a little later, not
    // every frame.
    static constexpr int RETRY_FRAMES = 60;
    int _retryAtFrame = -1;
    static inline bool _progressUnsaved = false;
    static inline bool _isRecordMode = false;
    static inline int _firstLevelOverride = -1;
    static inline bool _showConsentPrompt = false;
};

} // namespace game
