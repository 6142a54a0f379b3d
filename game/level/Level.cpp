/*
 * Takes one level scene from its start view through the run to a win or a loss. Awake makes this
 * object the current level, Init looks up the runner and the track, and Play or PlayImmediate
 * switches the camera and launches the runner after a short pause. At the finish the score picks
 * the branch: a loss is announced at once, a win only after the move to the cash box and a further
 * wait. Init has to come before playing, because the launch needs the track it finds.
 */
#include "game/level/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "game/camera/CameraManager.h"
#include "game/core/Error.h"
#include "game/core/G.h"
#include "game/gameplay/finish/CashBox.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/track/PlayerTrack.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/run/InputHintWindow.h"
#include "game/ui/windows/run/PathEstimatePresenter.h"
#include "game/ui/windows/run/ProductCounterPresenter.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/level/GameSettings.h"
#include "engine/core/Scene.h"

namespace game {

ENGINE_COMPONENT(Level, engine::Behaviour)

void Level::Reflect(engine::Reflector& r) { r.Field("_cashBox", &Level::_cashBox); }

void Level::Awake() {
    _scene = GetGameObject().GetScene();
    _current = engine::Ref<Level>(this);
}

// The track is mandatory and is checked here, while a missing runner is tolerated: the later steps
// test for null and leave out the runner's part.
void Level::Init() {
    _character = engine::Ref<PlayerCharacter>(engine::SceneManager::FindObjectOfType<PlayerCharacter>());
    _track = engine::Ref<PlayerTrack>(engine::SceneManager::FindObjectOfType<PlayerTrack>());
    Error::Verify(static_cast<bool>(_track), "Can't find PlayerTrack object on scene");
    // The start view is cut to, not blended in from where the last level
    // ended: the first frame of a level already shows the runner and cart.
    if (_character) CameraManager::CutTo(CameraTypeEnum::START, _character->CameraTarget());
    else CameraManager::Activate(CameraTypeEnum::START);
}

// Each presenter is given the runner before it is shown. Without the global object or its windows
// the run still starts, only without these displays; PlayImmediate takes that route on purpose.
void Level::Play() {
    if (G* g = G::Instance(); g && g->Windows()) {
        if (auto* estimate = g->Windows()->GetOrCreateWindow<PathEstimatePresenter>()) {
            estimate->SetPlayerCharacter(_character.Get());
            estimate->Show();
        }
        ShowRunPresenters(*g->Windows());
    }
    CameraManager::Activate(CameraTypeEnum::PLAY);
    _isPlaying = true;
    StartRoutine(LaunchPlayerWithDelay());
}

void Level::ShowRunPresenters(WindowsController& windows) {
    if (auto* counter = windows.GetOrCreateWindow<ProductCounterPresenter>()) {
        counter->SetPlayerCharacter(_character.Get());
        counter->Show();
    }
    // Tutorial runs teach the swipe without words until the player has
    // held a steering touch.
    if (!_character || !IsTutorial()) return;
    // The hint is shown only when the runner's object has an input component, since the window is
    // opened with it.
    if (auto* input = _character->GetGameObject().GetComponent<PlayerInput>()) windows.ShowWindow<InputHintWindow>(input);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
// "Level 12" builds 1, then 1 * 10 + 2 = 12; "Level 3b" and a bare "Level " both give 0.
uint32_t Level::Number() const {
    const std::string prefix = "Level ";
    if (!_scene || _scene->Name().rfind(prefix, 0) != 0 || _scene->Name().size() == prefix.size()) return 0;
    uint32_t number = 0;
    for (char c : _scene->Name().substr(prefix.size())) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return number;
}

bool Level::IsTutorial() const {
    const uint32_t number = Number();
    // The loaded check must come before Levels(), which throws when no settings are there. Scenes
    // without a level number are ruled out first.
    if (number == 0 || !GameSettings::IsLoaded()) return false;
    return !GameSettings::Levels()
                .GetBy([number](const LevelData& l) { return l.ID == number && l.Type == EnumLevelType::TUTORIAL; })
                .empty();
}

void Level::PlayImmediate() {
    CameraManager::Activate(CameraTypeEnum::PLAY);
    _isPlaying = true;
    StartRoutine(LaunchPlayerWithDelay());
}

// The track and the runner are read after the wait, so what counts is their state when the pause
// ends, not when play was requested.
engine::Routine Level::LaunchPlayerWithDelay() {
    co_await engine::WaitForSeconds(LaunchDelaySeconds);
    Error::Verify(static_cast<bool>(_track), "Track is not assigned");
    if (_character) _character->Launch(*_track);
}

void Level::OnPlayerReachedFinish() {
    if (_wasFinished) return;
    if (G* g = G::Instance(); g && g->Windows()) {
        g->Windows()->CloseWindow<PathEstimatePresenter>();
        g->Windows()->CloseWindow<InputHintWindow>();
        g->Windows()->CloseWindow<ProductCounterPresenter>();
    }
    // A score of 2 wins and a score of 1 loses. A level without a runner has no score and counts
    // as lost.
    if (!_character || _character->CollectedProductsScore() < WinThreshold) Lose();
    else Win();
    _wasFinished = true;
}

// The win runs as a chain: the runner moves to the cash box, its callback starts the wait, and the
// end of the wait raises the success event. Without a runner the callback is not registered and
// the chain stops there.
void Level::Win() {
    CameraManager::Activate(CameraTypeEnum::FINISH);
    if (_character) _character->Win();
    DropObjectsAfterDelay();
}

void Level::DropObjectsAfterDelay() { StartRoutine(DropObjectsAfterDelayRoutine()); }

engine::Routine Level::DropObjectsAfterDelayRoutine() {
    Error::Verify(static_cast<bool>(_cashBox), "Cash box is not assigned");
    if (_character) _character->MoveToCashBox(*_cashBox, [this] { WinAfterDelay(); });
    // Nothing is awaited in this body, so this statement is what makes it a coroutine that can
    // return a Routine.
    co_return;
}

void Level::WinAfterDelay() { StartRoutine(RaiseSuccessAfterDelay()); }

engine::Routine Level::RaiseSuccessAfterDelay() {
    co_await engine::WaitForSeconds(2.f);
    OnFinished.Invoke(LevelGoalResult::SUCCESS);
}

// Unlike a win, the result is raised within this call, so listeners run before it returns.
void Level::Lose() {
    CameraManager::Activate(CameraTypeEnum::FINISH);
    if (_character) _character->Lose();
    OnFinished.Invoke(LevelGoalResult::FAIL);
}

} // namespace game
