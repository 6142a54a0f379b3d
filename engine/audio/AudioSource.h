#pragma once
// Plays one clip. Play always starts from the beginning (a source already
// playing restarts); a source stops when it is disabled or destroyed.
// Volume changes apply at once; a pitch change applies from the next Play.
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioClip;

class AudioSource final : public Behaviour {
    ENGINE_TYPE(AudioSource)

public:
    static void Reflect(Reflector& r);

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _playOnAwake = false;
    AudioSystem::Voice _voice;
};

} // namespace engine
