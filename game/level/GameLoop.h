#pragma once
// Drives the levels one after another. Made once from the template
// "Main/Game" and kept across scene changes; its session loads each level.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class Session;

class GameLoop : public engine::Behaviour {
    ENGINE_TYPE(GameLoop)
public:
    static void Reflect(engine::Reflector&) {}

    engine::Event<> Launch;
    engine::Event<> Victory;
    engine::Event<> Lose;
    engine::Event<> Skip;

    game::Session* Session() const { return _session.Get(); }

    void Init();
    game::Session* CreateSession();
    void CreateLevel(uint32_t levelIndex);
    void RestartLevel();
    void LaunchLevel();
    void SkipLevel() { Skip.Invoke(); }

private:
    void OnVictory();
    void OnLose();

    engine::Ref<game::Session> _session;
};

} // namespace game
