#pragma once
// Loads a level's scene, binds its Level, starts it on request and turns its
// outcome into coins, analytics records and the win or lose window.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/level/LevelGoalResult.h"

namespace game {

class Level;

class Session : public engine::Behaviour {
    ENGINE_TYPE(Session)
public:
    static void Reflect(engine::Reflector&) {}

    game::Level* Level() const { return _level.Get(); }

    void Init(std::function<void()> victory, std::function<void()> lose);
    // Called with the level number when its scene could not be loaded or
    // built (no file, a fault in it, no level in it, a level that fails to
    // initialise); the half-made scene is gone by then and no level is bound.
    void SetUnavailable(std::function<void(int levelIndex)> unavailable) { _unavailable = std::move(unavailable); }
    void LoadLevel(int levelIndex);
    engine::Routine Launch();
    void DebugLaunch();
    void LoadExistingLevel();
    void OnLevelFinished(LevelGoalResult result);
    void Win();
    void Lose();

private:
    engine::Routine DoLoadLevel(int levelIndex);
    void Bind(game::Level* level);
    // The play control's window is missing: the level starts at once.
    void LaunchWithoutMainWindow();

    engine::Ref<game::Level> _level;
    bool _levelBound = false;
    std::function<void()> _victory;
    std::function<void()> _lose;
    std::function<void(int)> _unavailable;
};

} // namespace game
