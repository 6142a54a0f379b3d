#pragma once
// Named sound effects for gameplay code. The effects come from the template
// "Main/SoundsManager", made once by Init and kept for the whole run; muting
// switches off the one listener everything is heard through (effects keep
// playing, unheard). Names are compared exactly; the first effect of a name
// wins. Every operation except Mute/Unmute needs Init first.
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Object.h"
#include "game/services/SoundClip.h"

namespace game {

class SoundsManager;

class Sound {
public:
    static constexpr const char* TEMPLATE_PATH = "Main/SoundsManager";

    static void Init();
    static void Mute();
    static void Unmute();
    static bool IsMuted() { return _isMuted; }

    // Raise "Sound <name> not found!" for a name not in the list.
    static void Play(const std::string& soundName);
    // Plays soundName followed by a random k, 1 <= k < variationsCount.
    static void PlayRandomBySuffix(const std::string& soundName, int variationsCount);
    // Only warns for an unknown name.
    static void Stop(const std::string& soundName);
    static void StopAll();
    static bool IsPlaying(const std::string& soundName);
    static void SetPitch(const std::string& soundName, float pitch);
    // The configured volume of the effect, whatever SetVolume did since.
    static float GetVolume(const std::string& soundName);
    // Sets the playing volume; the configured one is left alone.
    static void SetVolume(const std::string& soundName, float value);
    static void SetVolume(SoundClip* soundClip, float value);

    static SoundsManager* Manager() { return _sounds.Get(); }

private:
    static void LoadSounds();
    static void DestroyExtraListeners();
    static SoundsManager& List();
    static SoundClip* Find(const std::string& soundName);
    static SoundClip& Get(const std::string& soundName);

    static inline engine::Ref<SoundsManager> _sounds;
    static inline engine::Ref<engine::AudioListener> _listener;
    static inline bool _isMuted = false;
};

} // namespace game
