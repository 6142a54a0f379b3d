#pragma once
// The game's effects list, on the template "Main/SoundsManager" (whose object
// also carries the game's audio listener). When it comes alive it gives every
// effect its own audio source on this object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/SoundClip.h"

namespace game {

class SoundsManager final : public engine::Behaviour {
    ENGINE_TYPE(SoundsManager)

public:
    static void Reflect(engine::Reflector& r);
    // In the template's order.
    const std::vector<SoundClip>& Clips() const { return _sounds; }
    std::vector<SoundClip>& MutableClips() { return _sounds; }

protected:
    void Awake() override;

private:
    std::vector<SoundClip> _sounds;
};

} // namespace game
