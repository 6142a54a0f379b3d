#pragma once
// One sound effect of the effects list, as the "Main/SoundsManager" template
// gives it; `source` is the player made for it when the list comes alive.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace game {

struct SoundClip {
    std::string name;                          // compared exactly
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.f;                        // configured volume, 0..1
    float pitch = 1.f;
    bool loop = false;
    engine::Ref<engine::AudioSource> source;   // made at run time, not data
    bool disabled = false;                     // looked up, never started

    static void Reflect(engine::Reflector& r) {
        r.Field("name", &SoundClip::name)
            .Field("clip", &SoundClip::clip)
            .Field("volume", &SoundClip::volume)
            .Field("pitch", &SoundClip::pitch)
            .Field("loop", &SoundClip::loop)
            .Field("disabled", &SoundClip::disabled);
    }
};

} // namespace game
