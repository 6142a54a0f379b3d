#include "game/level/GameLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/economy/Save.h"
#include "game/level/Session.h"

namespace game {

ENGINE_COMPONENT(GameLoop, engine::Behaviour)

void GameLoop::Init() {
    _session = engine::Ref<game::Session>(CreateSession());
    _session->Init([this] { OnVictory(); }, [this] { OnLose(); });
}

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

void GameLoop::OnVictory() {
    Save::Progress().IncLevel();
    Victory.Invoke();
}

void GameLoop::OnLose() { Lose.Invoke(); }

} // namespace game
