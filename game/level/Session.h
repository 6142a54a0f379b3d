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

    engine::Ref<game::Level> _level;
    bool _levelBound = false;
    std::function<void()> _victory;
    std::function<void()> _lose;
};

} // namespace game
