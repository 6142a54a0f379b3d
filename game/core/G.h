#pragma once
// The bootstrap of the main scene and the owner of the long-lived services:
// the window manager, the game loop, the configuration registry, the save
// state, the SDK start-up, the tracking consent and the time rewards.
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

    bool SaveGameState();

    // Testing aid: the first level created is this one instead of the saved
    // progress's (negative: no override).
    static void SetFirstLevelOverride(int level) { _firstLevelOverride = level; }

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
    engine::Routine Init();

    std::unique_ptr<SDK> _sdk;
    std::unique_ptr<IDFA> _idfa;
    std::unique_ptr<game::TimeRewards> _timeRewards;
    std::unique_ptr<game::Configs> _configs;
    std::unique_ptr<GameData> _gameData;
    engine::Ref<WindowsController> _windows;
    engine::Ref<GameLoop> _game;
    bool _startFailed = false;
    static inline bool _isRecordMode = false;
    static inline int _firstLevelOverride = -1;
};

} // namespace game
