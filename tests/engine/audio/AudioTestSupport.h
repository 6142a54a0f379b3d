#pragma once
// Helpers for tests that play sound on SDL's dummy or disk audio driver.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"

namespace testing_support {

// A plain sine tone as a WAV file (mono, 16-bit).
inline std::vector<uint8_t> ToneWav(double freq, double seconds, int rate = 44100) {
    engine::SoundRecipe r;
    r.length = seconds;
    r.sampleRate = rate;
    r.peakDb = -6.0;
    engine::SoundLayer l;
    l.freqFrom = l.freqTo = freq;
    l.attack = 0.001;
    l.hold = seconds;
    l.decay = 0.01;
    r.layers.push_back(l);
    return engine::SoundSynth::EncodeWav(engine::SoundSynth::Render(r), rate);
}

// Playback runs in real time on the audio thread: poll for what it does.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 3.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// While alive, the mixed output goes to a file (SDL's disk driver) that the
// test can read; afterwards the dummy driver is back.
class DiskCapture {
public:
    explicit DiskCapture(std::filesystem::path file) : _file(std::move(file)) {
        engine::AudioSystem::Close();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _file.c_str(), 1);
        _opened = engine::AudioSystem::Open();
    }
    ~DiskCapture() {
        engine::AudioSystem::Close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    bool Opened() const { return _opened; }
    // The largest absolute sample written so far (16-bit output).
    int PeakSoFar() const {
        std::ifstream in(_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
    size_t BytesSoFar() const {
        std::error_code ec;
        auto n = std::filesystem::file_size(_file, ec);
        return ec ? 0 : static_cast<size_t>(n);
    }

private:
    std::filesystem::path _file;
    bool _opened = false;
};

} // namespace testing_support
