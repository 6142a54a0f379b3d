#pragma once
// Plays one level with the real game executable, headless, as a player would
// get it: `trolleon --headless --autoplay --level N --levels 1`, with or
// without the bot steering, on a throw-away data directory. The game's
// summary line tells how the run went.
#include <string>

#include "game/level/LevelPlaythrough.h"

namespace tools {

class GameProcessRunner {
public:
    GameProcessRunner(std::string gameExecutable, std::string resourcesDir)
        : _game(std::move(gameExecutable)), _resources(std::move(resourcesDir)) {}

    game::PlaythroughResult operator()(const std::string& sceneName, bool steer) const;

    // Reads "level=N result=win|lose score=K coins=C"; false if the text holds no such line.
    static bool ParseSummary(const std::string& output, game::PlaythroughResult& result);
    // The game executable beside the running tool.
    static std::string BesideThisTool();

private:
    std::string _game;
    std::string _resources;
};

} // namespace tools
