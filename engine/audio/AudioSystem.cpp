/*
 * Runs the sound device and hands out voices on its mixer channels. Start opens the device on
 * demand, picks a free channel and stamps it with a fresh ticket. Stop, SetVolume and IsPlaying
 * act only while the voice's ticket is still on its channel, so an old handle cannot touch a newer
 * sound. Listeners drive nothing but the master volume, which is why sounds run on while muted.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlatformLog.h"

namespace engine {
namespace {

constexpr int FIRST_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;
constexpr const char* SILENT_DRIVER = "dummy";

struct State {
    bool open = false;
    bool failed = false;   // logged once; retried on the next Open
    bool weInitedAudio = false;
    std::vector<uint64_t> tickets; // per channel: the ticket of the voice on it
    // Starts at 1 because 0 marks a channel without an owner.
    uint64_t nextTicket = 1;
    std::vector<AudioListener*> listeners;
};
State& S() {
    static State s;
    return s;
}

// The negated test sends NaN to 0 along with negative volumes. Values above 1 are capped at
// MIX_MAX_VOLUME.
int ToMixVolume(float v) {
    if (!(v > 0.f)) return 0;
    return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void ApplyHearing() {
    if (S().open) Mix_MasterVolume(AudioSystem::IsHeard() ? MIX_MAX_VOLUME : 0);
}

// Takes the lowest idle channel. When all are busy the count doubles (16, 32, 64 and so on up to
// 256) and the scan runs again; -1 means all 256 are playing. The size of tickets doubles as the
// channel count, so both must grow together.
int FreeChannel() {
    State& s = S();
    for (;;) {
        for (int ch = 0; ch < static_cast<int>(s.tickets.size()); ++ch)
            if (!Mix_Playing(ch)) return ch;
        if (static_cast<int>(s.tickets.size()) >= MAX_CHANNELS) return -1;
        int n = std::min(MAX_CHANNELS, static_cast<int>(s.tickets.size()) * 2);
        Mix_AllocateChannels(n);
        s.tickets.resize(static_cast<size_t>(n), 0);
    }
}

// A block of 1024 frames lasts about 23 ms at 44.1 kHz.
bool OpenDevice() { return Mix_OpenAudioDevice(AudioSystem::FREQUENCY, AUDIO_S16SYS, AudioSystem::CHANNELS, 1024, nullptr, 0) == 0; }

bool OnSilentDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::string(driver) == SILENT_DRIVER;
}

} // namespace

bool AudioSystem::Open() {
    State& s = S();
    if (s.open) return true;
    // A machine without a display usually has no sound card either.
    if (Application::IsHeadless() && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", SILENT_DRIVER, 0);
    std::string problem;
    // Remembered because audio started elsewhere must not be shut down here, neither in the
    // fallback below nor in Close.
    const bool hadAudio = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!hadAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            s.weInitedAudio = true;
        } else {
            problem = std::string("no audio driver: ") + SDL_GetError();
        }
    }
    // No format changes allowed: SDL converts for the hardware, so clips can
    // be prepared once in this format.
    bool opened = problem.empty() && OpenDevice();
    if (!opened && problem.empty()) problem = std::string("cannot open the device: ") + Mix_GetError();
    // If the silent driver itself has just failed, trying it again would gain nothing.
    if (!opened && !OnSilentDriver()) {
        // Without a usable sound card the game still runs its sounds, unheard,
        // so everything that waits for a sound to end behaves the same.
        if (hadAudio) {
            // Someone else started SDL's audio: swap the driver under it.
            opened = SDL_AudioInit(SILENT_DRIVER) == 0 && OpenDevice();
        } else {
            if (s.weInitedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            s.weInitedAudio = false;
            // Through the subsystem, so SDL_mixer sees audio as started.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, SILENT_DRIVER, SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                s.weInitedAudio = true;
                opened = OpenDevice();
            }
            // The override lasts only for this attempt, so an Open after a Close can look for real
            // hardware again.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (opened && !s.failed) PlatformLog::Write(LogLevel::Warning, "Audio: " + problem + "; sounds play unheard");
    }
    if (!opened) {
        if (!s.failed) PlatformLog::Write(LogLevel::Warning, "Audio: " + problem);
        s.failed = true;
        return false;
    }
    s.open = true;
    s.failed = false;
    Mix_AllocateChannels(FIRST_CHANNELS);
    s.tickets.assign(FIRST_CHANNELS, 0);
    // Listeners may have registered while the device was closed, when ApplyHearing does nothing,
    // so the master volume is set now.
    ApplyHearing();
    return true;
}

bool AudioSystem::IsOpen() { return S().open; }

// The listeners and nextTicket survive on purpose: hearing is right after the next Open, and a
// voice from before the close can never match a ticket issued after it.
void AudioSystem::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    s.open = false;
    s.tickets.clear();
    if (s.weInitedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.weInitedAudio = false;
    }
}

AudioSystem::Voice AudioSystem::Start(void* chunk, bool loop, float volume) {
    State& s = S();
    if (!chunk || !Open()) return {};
    int ch = FreeChannel();
    if (ch < 0) {
        PlatformLog::Write(LogLevel::Warning, "Audio: every channel is busy; a sound was dropped");
        return {};
    }
    // Volume first, so the first mixed block already has it.
    Mix_Volume(ch, ToMixVolume(volume));
    if (Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0) < 0) {
        PlatformLog::Write(LogLevel::Warning, std::string("Audio: cannot play: ") + Mix_GetError());
        return {};
    }
    // A ticket is spent only once the sound has really started. It replaces the one left by the
    // sound that ended on this channel, which makes that older voice stale.
    uint64_t ticket = s.nextTicket++;
    s.tickets[static_cast<size_t>(ch)] = ticket;
    return {ch, ticket};
}

namespace {
// True while the channel still carries this voice's ticket. Voice {3, 7} loses channel 3 once a
// later sound puts ticket 12 there; a default voice fails on channel -1.
bool Owns(const AudioSystem::Voice& v) {
    State& s = S();
    return s.open && v.channel >= 0 && v.channel < static_cast<int>(s.tickets.size()) &&
           s.tickets[static_cast<size_t>(v.channel)] == v.ticket;
}
} // namespace

void AudioSystem::Stop(Voice& voice) {
    if (Owns(voice)) {
        Mix_HaltChannel(voice.channel);
        // Clears the ticket so that copies of this voice go stale too.
        S().tickets[static_cast<size_t>(voice.channel)] = 0;
    }
    voice = {};
}

// A sound that ends by itself leaves its ticket in place, so ownership alone does not mean it is
// playing.
bool AudioSystem::IsPlaying(const Voice& voice) { return Owns(voice) && Mix_Playing(voice.channel) != 0; }

void AudioSystem::SetVolume(const Voice& voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(volume));
}

void AudioSystem::StopAll() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    std::fill(s.tickets.begin(), s.tickets.end(), 0);
}

bool AudioSystem::IsChunkPlaying(const void* chunk) {
    State& s = S();
    if (!s.open || !chunk) return false;
    for (int ch = 0; ch < static_cast<int>(s.tickets.size()); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    return false;
}

int AudioSystem::PlayingCount() { return S().open ? Mix_Playing(-1) : 0; }

bool AudioSystem::IsHeard() { return !S().listeners.empty(); }

float AudioSystem::OutputVolume() {
    if (!S().open) return IsHeard() ? 1.f : 0.f;
    // Passing -1 asks for the master volume without changing it.
    return static_cast<float>(Mix_MasterVolume(-1)) / static_cast<float>(MIX_MAX_VOLUME);
}

void AudioSystem::AddListener(AudioListener* listener) {
    auto& l = S().listeners;
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
    ApplyHearing();
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    auto& l = S().listeners;
    l.erase(std::remove(l.begin(), l.end(), listener), l.end());
    ApplyHearing();
}

void AudioSystem::OnShutdown() { StopAll(); }

ENGINE_SUBSYSTEM(AudioSystem)

} // namespace engine
