#pragma once
// The ears of the game: audio is heard while a listener is active and
// enabled. Switching the listener off mutes everything; sources keep playing.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioListener final : public Behaviour {
    ENGINE_TYPE(AudioListener)

public:
    static void Reflect(Reflector&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace engine
