/*
 * Turns WAV bytes into 16-bit stereo samples and hands the mixer chunks that point into them.
 * FromWav decodes and converts once; ChunkFor then returns a chunk for a pitch, resampling on the
 * first request and keeping the result in _chunks. The chunks share memory with the clip, so the
 * clip must outlive every sound played from it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"

namespace engine {

AudioClip::AudioClip(std::vector<int16_t> stereoSamples) : _samples(std::move(stereoSamples)) {
    // Frames() halves the sample count, so an odd tail gets a silent right side: 5 samples become
    // 6, or 3 frames.
    if (_samples.size() % 2) _samples.push_back(0);
}

AudioClip::~AudioClip() {
    // Freeing a chunk halts the channels still playing it.
    for (auto& [key, p] : _chunks)
        if (p.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(p.chunk));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw FormatException(std::string("cannot read the sound: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw on success and on failure alike. The buffer it returns belongs to
    // SDL and needs SDL_FreeWAV on each path out.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) throw FormatException(std::string("not a usable WAV file: ") + SDL_GetError());
    // 16-bit mono at the device's rate (every sound the game ships): each
    // sample goes to both channels as it is. SDL's converter passes through
    // floats and rounds differently on ARM, so the phone would hear other
    // samples than the desktop.
    if (spec.format == AUDIO_S16SYS && spec.channels == 1 && spec.freq == AudioSystem::FREQUENCY &&
        AudioSystem::CHANNELS == 2) {
        // 1000 bytes hold 500 mono samples and give 1000 stereo ones.
        std::vector<int16_t> samples(static_cast<size_t>(len) / sizeof(int16_t) * 2);
        for (size_t i = 0; i < samples.size() / 2; ++i) {
            int16_t v;
            std::memcpy(&v, buf + i * sizeof(int16_t), sizeof(v));
            samples[2 * i] = samples[2 * i + 1] = v;
        }
        SDL_FreeWAV(buf);
        return std::make_shared<AudioClip>(std::move(samples));
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, AudioSystem::CHANNELS,
                          AudioSystem::FREQUENCY) < 0) {
        SDL_FreeWAV(buf);
        throw FormatException(std::string("cannot convert the sound: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size, len
    // times len_mult, not just for the input.
    std::vector<uint8_t> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) throw FormatException(std::string("cannot convert the sound: ") + SDL_GetError());
    // The work buffer is usually larger than the result; len_cvt tells how much of it is sound.
    // Without a conversion the loaded length stands.
    const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    std::vector<int16_t> samples(outBytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return std::make_shared<AudioClip>(std::move(samples));
}

float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(AudioSystem::FREQUENCY); }

int AudioClip::Frequency() const { return AudioSystem::FREQUENCY; }

int AudioClip::Channels() const { return AudioSystem::CHANNELS; }

void* AudioClip::ChunkFor(float pitch) {
    if (!AudioSystem::Open() || _samples.empty()) return nullptr;
    if (!std::isfinite(pitch)) pitch = 1.f;
    pitch = std::clamp(pitch, 0.1f, 3.f);
    // Pitches that round to the same thousandth share one copy: 1.2504 and 1.25 both give 1250.
    // The copy is resampled from this rounded key.
    const int key = static_cast<int>(std::lround(pitch * 1000.f));
    if (auto it = _chunks.find(key); it != _chunks.end() && it->second.chunk) return it->second.chunk;
    // Make room before the new entry exists. Copies still playing are spared, so the count can
    // pass MAX_PITCHED for a while.
    if (key != 1000 && PitchedCopies() >= MAX_PITCHED) DropIdleCopies(key);
    // Map entries keep their address when others come and go, which the chunk relies on, since it
    // points into p.samples.
    Pitched& p = _chunks[key];
    const std::vector<int16_t>* data = &_samples;
    if (key != 1000) {
        // Linear resampling: a higher pitch plays the clip faster and shorter.
        const double step = key / 1000.0;
        const size_t frames = Frames();
        // The last position read must not pass the last frame. 100 frames at key 2000 give
        // floor(99 / 2) + 1 = 50 frames, the last read at position 98.
        const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::floor((frames - 1) / step)) + 1);
        p.samples.resize(outFrames * 2);
        for (size_t i = 0; i < outFrames; ++i) {
            double pos = i * step;
            size_t a = std::min(frames - 1, static_cast<size_t>(pos));
            // At the very end there is no next frame, so the last one is blended with itself.
            size_t b = std::min(frames - 1, a + 1);
            double t = pos - static_cast<double>(a);
            for (size_t c = 0; c < 2; ++c) {
                double v = _samples[a * 2 + c] * (1.0 - t) + _samples[b * 2 + c] * t;
                p.samples[i * 2 + c] = static_cast<int16_t>(std::lround(v));
            }
        }
        data = &p.samples;
    }
    // The chunk refers to our buffer (no copy); it lives as long as the clip.
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(data->data())),
                                static_cast<Uint32>(data->size() * sizeof(int16_t)));
    return p.chunk;
}

size_t AudioClip::PitchedCopies() const {
    size_t n = 0;
    for (const auto& [key, p] : _chunks) n += key != 1000 && p.chunk ? 1 : 0;
    return n;
}

void AudioClip::DropIdleCopies(int keep) {
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        // Freeing a chunk would cut off a sound in progress. Key 1000 stays because it plays
        // _samples directly and costs no extra sample memory.
        if (it->first != 1000 && it->first != keep && !AudioSystem::IsChunkPlaying(it->second.chunk)) {
            if (it->second.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(it->second.chunk));
            it = _chunks.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// The initializer runs for its side effect: it ties ".wav" to FromWav before any clip is asked for
// by type.
[[maybe_unused]] const bool REGISTERED = [] {
    Resources::RegisterKind(typeid(AudioClip), {".wav"}, [](const std::string&, std::vector<uint8_t> bytes) {
        return std::static_pointer_cast<Asset>(AudioClip::FromWav(bytes));
    });
    return true;
}();
} // namespace

} // namespace engine
