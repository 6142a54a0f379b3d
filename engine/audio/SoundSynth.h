#pragma once
// Sound effects made from small recipes (the build turns the game's recipes
// into WAV files). A recipe is a few layers mixed together; each layer is an
// oscillator or a noise source with a pitch sweep, an amplitude envelope and
// sweeping filters. The mix is normalised to a peak level, cleared
// of DC, and faded in and out so it never clicks. Rendering is deterministic:
// the same recipe always gives the same samples.
//
//   { "length": 0.2, "peak": -3, "seed": 5,
//     "layers": [ { "wave": "sine", "freq": [900, 300],
//                   "envelope": { "attack": 0.003, "decay": 0.12, "curve": 3 },
//                   "filter": { "type": "lowpass", "cutoff": [4000, 800], "q": 0.8 } } ] }
// ("filter" may also be a list of filters applied one after the other.)
//
// Units: seconds, hertz, dB (peak, gain_db), linear gain (gain).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SoundFilter {
    enum class Kind { LowPass, HighPass, BandPass };
    Kind kind = Kind::LowPass;
    double cutoffFrom = 1000.0, cutoffTo = 1000.0; // swept like the pitch
    double q = 0.707;
};

struct SoundLayer {
    enum class Wave { Sine, Triangle, Square, Saw, Noise, Brown };
    Wave wave = Wave::Sine;
    double start = 0.0;           // s from the start of the effect
    double length = -1.0;         // s; -1: to the end of the effect
    double freqFrom = 440.0, freqTo = 440.0;
    bool linearSweep = false;     // default: exponential (even in pitch)
    double sweepCurve = 1.0;      // >1: the sweep happens early
    double gain = 1.0;            // linear
    double duty = 0.5;            // square waves
    double vibratoRate = 0.0, vibratoDepth = 0.0; // Hz, fraction of frequency
    double attack = 0.002, hold = 0.0, decay = 0.1;
    double attackCurve = 1.0, decayCurve = 2.0;
    std::vector<SoundFilter> filters; // in series
};

struct SoundRecipe {
    double length = 0.2;          // s
    int sampleRate = 44100;
    double peakDb = -3.0;         // the mix is scaled so its peak is here
    uint32_t seed = 1;
    double fadeIn = 0.002, fadeOut = 0.008;
    std::vector<SoundLayer> layers;
};

// Numbers that tell whether an effect is fit to ship.
struct SoundStats {
    double lengthMs = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    double startLevel = 0.0;      // |first sample|, full scale 1
    double endLevel = 0.0;        // |last sample|
    double centroidHz = 0.0;      // spectral centroid: where the energy sits
};

class SoundSynth {
public:
    // Throws FormatException naming `file` and the faulty value.
    static SoundRecipe Parse(const nlohmann::json& j, const std::string& file);
    // Mono 16-bit samples at the recipe's sample rate.
    static std::vector<int16_t> Render(const SoundRecipe& recipe);
    // A canonical 44-byte-header PCM WAV file (mono, 16-bit).
    static std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
    static SoundStats Measure(const std::vector<int16_t>& samples, int sampleRate);
};

} // namespace engine
