/*
 * Plays a clip on a single mixer voice. Play ends the old voice, asks the clip for a chunk at the
 * current pitch and keeps the voice AudioSystem returns; Stop, IsPlaying and SetVolume hand that
 * voice back, and a stale one has no effect.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"

namespace engine {

void AudioSource::Reflect(Reflector& r) {
    r.Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_pitch", &AudioSource::_pitch)
        .Field("_loop", &AudioSource::_loop)
        .Field("_playOnAwake", &AudioSource::_playOnAwake);
}
ENGINE_COMPONENT(AudioSource, Behaviour)

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // The old sound ends before its clip is released; setting the same clip again lets it play on.
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    AudioSystem::SetVolume(_voice, _volume);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        PlatformLog::Write(LogLevel::Warning, "Can not play a disabled audio source (" + GetGameObject().Path() + ")");
        return;
    }
    Stop();
    if (!_clip) return;
    // A null chunk yields an empty voice.
    _voice = AudioSystem::Start(_clip->ChunkFor(_pitch), _loop, _volume);
}

void AudioSource::Stop() { AudioSystem::Stop(_voice); }

bool AudioSource::IsPlaying() const { return AudioSystem::IsPlaying(_voice); }

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
