#pragma once
// The audio device (SDL2_mixer) and its voices. The device opens on first
// use with a fixed format (44.1 kHz, 16-bit, stereo) that every clip is
// converted to when it loads. Headless runs without SDL_AUDIODRIVER use SDL's
// dummy driver, so playback runs (in real time) without a sound card. When the
// chosen driver has no usable device (a desktop without a sound card), the
// device opens on the dummy driver instead and that is logged once: sounds
// then play unheard, with the same timing. Only when even that fails does
// nothing play.
//
// Everything is heard only while at least one audio listener is active and
// enabled; switching the listeners off silences the output but voices keep
// playing.
#include <cstdint>

#include "engine/platform/Subsystem.h"

namespace engine {

class AudioListener;

class AudioSystem final : public Subsystem {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;

    // A started sound on a mixer channel; stale once the channel was reused.
    struct Voice {
        int channel = -1;
        uint64_t ticket = 0;
    };

    // Opens the device when it is not open; false when there is none.
    static bool Open();
    static bool IsOpen();
    // Stops every voice and closes the device (a later Open may pick another driver).
    static void Close();

    // `chunk` is a mixer chunk in the device format (see AudioClip).
    static Voice Start(void* chunk, bool loop, float volume);
    static void Stop(Voice& voice);
    static bool IsPlaying(const Voice& voice);
    static void SetVolume(const Voice& voice, float volume);
    static void StopAll();
    static int PlayingCount();
    // Whether some channel is playing this chunk now.
    static bool IsChunkPlaying(const void* chunk);

    // Whether the output is heard (some listener is live).
    static bool IsHeard();
    // The mixer's master volume, 0..1 (what the player hears of the mix);
    // while the device is closed, the volume it will open with.
    static float OutputVolume();
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);

    void OnShutdown() override;
};

} // namespace engine
