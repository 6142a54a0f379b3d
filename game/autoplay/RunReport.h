#pragma once
// Writes one line per level played ("level=N result=win|lose score=K
// coins=C", C being the coins after the level) and asks the application to
// quit once the requested number of levels has been played.
#include <cstdio>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class GameLoop;

class RunReport : public engine::Behaviour {
    ENGINE_TYPE(RunReport)
public:
    static void Reflect(engine::Reflector&) {}

    // levels < 0: never quit on its own.
    void Configure(int levels, std::FILE* out) {
        _levelsToPlay = levels;
        _out = out;
    }
    int LevelsPlayed() const { return _played; }
    int Wins() const { return _wins; }
    static std::string Line(uint32_t level, bool won, uint32_t score, uint32_t coins);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnLaunch();
    void OnEnd(bool won);

    engine::Ref<GameLoop> _loop;
    uint64_t _victory = 0, _lose = 0; // subscriptions to the loop's end events
    int _levelsToPlay = -1;
    int _played = 0;
    int _wins = 0;
    uint32_t _launchedLevel = 0;
    bool _running = false;
    std::FILE* _out = stdout;
};

} // namespace game
