#pragma once
// The one screen left when the game's own data cannot be used: a plain
// message over everything, with no control to press. It is built in code from
// the engine's UI pieces, because the templates it would otherwise come from
// may be what is damaged; the text is drawn in the engine's default font.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class DamagedDataScreen : public engine::Behaviour {
    ENGINE_TYPE(DamagedDataScreen)
public:
    static constexpr const char* MESSAGE = "The game's data is damaged. Please reinstall.";
    // Above every canvas of the game.
    static constexpr int SORTING_ORDER = 1000;

    static void Reflect(engine::Reflector&) {}

    // Makes the screen once (later calls return the same one); it survives scene changes.
    static DamagedDataScreen* Show();
    static DamagedDataScreen* Current();
    const std::string& ShownText() const;

private:
    engine::Text* _message = nullptr;
};

} // namespace game
