#pragma once
// The root of every level scene: binds the runner, the track and the cash
// box, switches the camera between the start, play and finish views,
// launches the runner and decides at the finish line whether the run is won.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/level/LevelGoalResult.h"

namespace engine {
class Scene;
}

namespace game {

class CashBox;
class PlayerCharacter;
class PlayerTrack;
class WindowsController;

class Level : public engine::Behaviour {
    ENGINE_TYPE(Level)
public:
    static void Reflect(engine::Reflector& r);

    static constexpr float LaunchDelaySeconds = 0.5f;
    // A run that reaches the finish with fewer products is lost.
    static constexpr int WinThreshold = 2;

    engine::Event<LevelGoalResult> OnFinished;

    static Level* Current() { return _current.Get(); }
    PlayerCharacter* Character() const { return _character.Get(); }
    engine::Scene* SceneInfo() const { return _scene; }
    bool WasFinished() const { return _wasFinished; }
    // Played and not yet at the finish: the runner is on the track.
    bool IsRunning() const { return _isPlaying && !_wasFinished; }
    // The level number of this scene ("Level 7" → 7); 0 for any other scene.
    uint32_t Number() const;

    void Init();
    void Play();
    void PlayImmediate();
    void OnPlayerReachedFinish();
    void Win();
    void Lose();
    void DropObjectsAfterDelay();
    void WinAfterDelay();

protected:
    void Awake() override;

private:
    void ShowRunPresenters(WindowsController& windows);
    // Whether this scene is one of the configuration's tutorial levels.
    bool IsTutorial() const;
    engine::Routine LaunchPlayerWithDelay();
    engine::Routine DropObjectsAfterDelayRoutine();
    engine::Routine RaiseSuccessAfterDelay();

    static inline engine::Ref<Level> _current;
    engine::Scene* _scene = nullptr;
    engine::Ref<PlayerCharacter> _character;
    engine::Ref<PlayerTrack> _track;
    engine::Ref<CashBox> _cashBox;
    bool _wasFinished = false;
    bool _isPlaying = false;
};

} // namespace game
