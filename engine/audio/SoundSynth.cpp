/*
 * Builds sound effects from a JSON recipe and measures the result. Parse checks each field and
 * fills a SoundRecipe; Render adds its layers into one buffer of doubles, removes drift, fades the
 * ends and scales the peak before rounding to 16 bits. EncodeWav wraps such samples as a mono WAV
 * file, and Measure reports their level and brightness. Noise comes from a generator seeded by the
 * recipe, so on the same build a recipe renders to the same samples each time.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr double TAU = 2.0 * std::numbers::pi;

class Reader {
public:
    explicit Reader(const std::string& file) : _file(file) {}
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
        throw FormatException(_file + " at " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
    // Unknown names are errors, so a misspelled field cannot quietly leave its default in force.
    void OnlyKeys(const json& j, const std::string& ptr, const std::set<std::string>& allowed) const {
        if (!j.is_object()) Fail(ptr, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) Fail(ptr + "/" + it.key(), "unknown field \"" + it.key() + "\"");
    }
    // Both bounds are allowed values; infinities and NaN are refused.
    double Number(const json& j, const std::string& ptr, double min, double max) const {
        if (!j.is_number()) Fail(ptr, "expected a number");
        double v = j.get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            Fail(ptr, "expected a number from " + Text(min) + " to " + Text(max));
        return v;
    }
    // A constant or a sweep: 440 or [880, 220].
    void Range(const json& j, const std::string& ptr, double min, double max, double& from, double& to) const {
        if (j.is_array()) {
            if (j.size() != 2) Fail(ptr, "expected a number or [from, to]");
            from = Number(j[0], ptr + "/0", min, max);
            to = Number(j[1], ptr + "/1", min, max);
        } else {
            // Equal ends make a constant, which Sweep returns unchanged.
            from = to = Number(j, ptr, min, max);
        }
    }
    std::string String(const json& j, const std::string& ptr) const {
        if (!j.is_string()) Fail(ptr, "expected a text");
        return j.get<std::string>();
    }

private:
    // Trims what std::to_string pads: "0.050000" becomes "0.05", and "20000.000000" first "20000."
    // and then "20000".
    static std::string Text(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string _file;
};

// Fields left out keep the defaults of SoundLayer. Each range limit here also protects the
// arithmetic in RenderLayer, for example decay and the filters' q, which are divisors there, so
// widen a range only after checking its use.
SoundLayer ParseLayer(const json& j, const std::string& ptr, const Reader& r) {
    r.OnlyKeys(j, ptr, {"wave", "start", "length", "freq", "sweep", "sweep_curve", "gain", "gain_db", "duty",
                        "vibrato", "envelope", "filter", "comment"});
    SoundLayer l;
    if (j.contains("wave")) {
        static const std::pair<const char*, SoundLayer::Wave> WAVES[] = {
            {"sine", SoundLayer::Wave::Sine},   {"triangle", SoundLayer::Wave::Triangle},
            {"square", SoundLayer::Wave::Square}, {"saw", SoundLayer::Wave::Saw},
            {"noise", SoundLayer::Wave::Noise}, {"brown", SoundLayer::Wave::Brown}};
        std::string w = r.String(j["wave"], ptr + "/wave");
        auto it = std::find_if(std::begin(WAVES), std::end(WAVES), [&](auto& p) { return w == p.first; });
        if (it == std::end(WAVES)) r.Fail(ptr + "/wave", "unknown wave \"" + w + "\"");
        l.wave = it->second;
    }
    if (j.contains("start")) l.start = r.Number(j["start"], ptr + "/start", 0.0, 10.0);
    if (j.contains("length")) l.length = r.Number(j["length"], ptr + "/length", 0.001, 10.0);
    if (j.contains("freq")) r.Range(j["freq"], ptr + "/freq", 1.0, 20000.0, l.freqFrom, l.freqTo);
    if (j.contains("sweep")) {
        std::string s = r.String(j["sweep"], ptr + "/sweep");
        if (s != "exp" && s != "linear") r.Fail(ptr + "/sweep", "expected \"exp\" or \"linear\"");
        l.linearSweep = s == "linear";
    }
    if (j.contains("sweep_curve")) l.sweepCurve = r.Number(j["sweep_curve"], ptr + "/sweep_curve", 0.1, 20.0);
    if (j.contains("gain") && j.contains("gain_db")) r.Fail(ptr, "give gain or gain_db, not both");
    if (j.contains("gain")) l.gain = r.Number(j["gain"], ptr + "/gain", 0.0, 16.0);
    // Decibels to a factor: 0 gives 1, -20 gives 0.1 and 20 gives 10.
    if (j.contains("gain_db")) l.gain = std::pow(10.0, r.Number(j["gain_db"], ptr + "/gain_db", -96.0, 24.0) / 20.0);
    if (j.contains("duty")) l.duty = r.Number(j["duty"], ptr + "/duty", 0.05, 0.95);
    if (j.contains("vibrato")) {
        const json& v = j["vibrato"];
        r.OnlyKeys(v, ptr + "/vibrato", {"rate", "depth"});
        if (v.contains("rate")) l.vibratoRate = r.Number(v["rate"], ptr + "/vibrato/rate", 0.0, 100.0);
        if (v.contains("depth")) l.vibratoDepth = r.Number(v["depth"], ptr + "/vibrato/depth", 0.0, 0.9);
    }
    if (j.contains("envelope")) {
        const json& e = j["envelope"];
        const std::string ep = ptr + "/envelope";
        r.OnlyKeys(e, ep, {"attack", "hold", "decay", "attack_curve", "decay_curve"});
        if (e.contains("attack")) l.attack = r.Number(e["attack"], ep + "/attack", 0.0, 10.0);
        if (e.contains("hold")) l.hold = r.Number(e["hold"], ep + "/hold", 0.0, 10.0);
        if (e.contains("decay")) l.decay = r.Number(e["decay"], ep + "/decay", 0.001, 10.0);
        if (e.contains("attack_curve")) l.attackCurve = r.Number(e["attack_curve"], ep + "/attack_curve", 0.1, 20.0);
        if (e.contains("decay_curve")) l.decayCurve = r.Number(e["decay_curve"], ep + "/decay_curve", 0.1, 20.0);
    }
    if (j.contains("filter")) {
        const json& fj = j["filter"];
        // A single filter object is read as a list of one, but its error pointer has no index.
        // Filters keep their listed order, which is the order the signal passes through them.
        const bool list = fj.is_array();
        for (size_t i = 0; i < (list ? fj.size() : 1); ++i) {
            const json& f = list ? fj[i] : fj;
            const std::string fp = ptr + "/filter" + (list ? "/" + std::to_string(i) : "");
            r.OnlyKeys(f, fp, {"type", "cutoff", "q"});
            SoundFilter sf;
            std::string t = r.String(f.value("type", json("lowpass")), fp + "/type");
            if (t == "lowpass") sf.kind = SoundFilter::Kind::LowPass;
            else if (t == "highpass") sf.kind = SoundFilter::Kind::HighPass;
            else if (t == "bandpass") sf.kind = SoundFilter::Kind::BandPass;
            else r.Fail(fp + "/type", "expected \"lowpass\", \"highpass\" or \"bandpass\"");
            if (!f.contains("cutoff")) r.Fail(fp, "a filter needs a cutoff");
            r.Range(f["cutoff"], fp + "/cutoff", 10.0, 20000.0, sf.cutoffFrom, sf.cutoffTo);
            if (f.contains("q")) sf.q = r.Number(f["q"], fp + "/q", 0.1, 30.0);
            l.filters.push_back(sf);
        }
    }
    // A layer cut off while it still sounds would click.
    if (l.length > 0 && l.attack + l.hold + l.decay > l.length + 1e-9)
        r.Fail(ptr + "/length", "the layer ends before its envelope does (attack + hold + decay > length)");
    return l;
}

// Band-limited steps for the saw and square waves (no harsh aliasing).
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt the phase step per sample. The correction is nonzero only
    // within one step of the wrap: it climbs from 0 at 1 - dt to 1 just before the wrap, then from
    // -1 at phase 0 back to 0 at dt. Added to a square that jumps from -1 to 1, it makes both
    // sides of the jump meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A state-variable filter that stays stable while its cutoff moves.
struct Svf {
    // The filter's memory between samples. Each filter of a layer needs its own, or their signals
    // would mix.
    double ic1 = 0.0, ic2 = 0.0;
    double Step(double x, double cutoff, double q, double rate, SoundFilter::Kind kind) {
        // The tangent grows without limit toward half the sample rate, so the cutoff stops at 0.45
        // of it: 19845 Hz at a rate of 44100.
        const double g = std::tan(std::numbers::pi * std::min(cutoff, rate * 0.45) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The state moves to twice the new output minus the old state (the trapezoidal rule), so
        // v1 and v2 must be computed before either is overwritten.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
        case SoundFilter::Kind::LowPass: return v2;
        case SoundFilter::Kind::BandPass: return v1;
        case SoundFilter::Kind::HighPass: return x - k * v1 - v2;
        }
        return x;
    }
};

// Value at u, from 0 to 1. Halfway from 880 to 220 the geometric form gives 440, an equal musical
// step each way, while the linear one gives 550. The geometric form needs both ends above zero,
// which the parsed ranges for freq and cutoff ensure.
double Sweep(double from, double to, double u, bool linear) {
    if (linear || from == to) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

// Level at t seconds into the layer. With attack 0.1, hold 0.2, decay 0.5 and a decay curve of 2,
// t = 0.55 lies halfway through the decay and gives 0.5 squared, 0.25. An attack of 0 never
// reaches the division, and past the decay the level stays 0.
double Envelope(const SoundLayer& l, double t) {
    if (t < l.attack) return std::pow(t / l.attack, l.attackCurve);
    t -= l.attack;
    if (t < l.hold) return 1.0;
    const double d = (t - l.hold) / l.decay;
    return d >= 1.0 ? 0.0 : std::pow(1.0 - d, l.decayCurve);
}

// Adds one layer to the mix sample by sample: oscillator or noise, then the filters, then envelope
// and gain. Since it adds, layers can overlap freely.
void RenderLayer(const SoundLayer& l, size_t index, const SoundRecipe& recipe, std::vector<double>& mix) {
    const double rate = recipe.sampleRate;
    const size_t total = mix.size();
    const size_t first = static_cast<size_t>(std::llround(l.start * rate));
    if (first >= total) return;
    // A negative length means the layer runs to the end of the sound; a longer one is cut at the
    // end of the mix.
    size_t count = l.length < 0 ? total - first : static_cast<size_t>(std::llround(l.length * rate));
    count = std::min(count, total - first);
    const double span = std::max<double>(1.0, static_cast<double>(count));
    // Each layer has its own noise stream, so adding a layer changes no other.
    uint32_t rng = recipe.seed * 2654435761u ^ static_cast<uint32_t>(index + 1) * 0x9E3779B9u;
    // The shifts and xors below would map 0 to 0 forever, leaving constant output in place of
    // noise.
    if (!rng) rng = 0x6D2B79F5u;
    auto white = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        // The state runs from 1 to 4294967295, which this maps to just above -1 up to 1.
        return static_cast<double>(rng) / 2147483647.5 - 1.0;
    };
    double phase = 0.0, brown = 0.0;
    std::vector<Svf> svf(l.filters.size());
    for (size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double u = static_cast<double>(n) / span;
        // Bends the progress of the sweep: a curve of 1 leaves u alone, while 2 turns 0.5 into
        // 0.75, so most of the change happens early. Filter cutoffs follow the same bent progress.
        const double shaped = 1.0 - std::pow(1.0 - u, l.sweepCurve);
        double f = Sweep(l.freqFrom, l.freqTo, shaped, l.linearSweep);
        if (l.vibratoRate > 0.0) f *= 1.0 + l.vibratoDepth * std::sin(TAU * l.vibratoRate * t);
        // Phase step in cycles per sample. Half a cycle is the highest pitch the sample rate can
        // carry, and vibrato on a high note could ask for more.
        const double dt = std::min(0.5, f / rate);
        double v = 0.0;
        switch (l.wave) {
        case SoundLayer::Wave::Sine: v = std::sin(TAU * phase); break;
        // Starts at 1, reaches -1 at phase 0.5 and climbs back to 1.
        case SoundLayer::Wave::Triangle: v = 4.0 * std::abs(phase - 0.5) - 1.0; break;
        case SoundLayer::Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
        case SoundLayer::Wave::Square: {
            v = phase < l.duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // The falling edge sits at the duty point, so the phase is shifted to put that edge at
            // 0: with duty 0.25, phase 0.25 becomes 1.25 - 0.25 = 1, which wraps to 0. Subtracted,
            // because this jump goes down.
            v -= PolyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
            break;
        }
        case SoundLayer::Wave::Noise: v = white(); break;
        case SoundLayer::Wave::Brown:
            // A running sum with a small leak. Since (1 + 0.02) / 1.02 = 1, the sum can never
            // leave -1..1, however long the layer is.
            brown = (brown + 0.02 * white()) / 1.02;
            v = brown * 3.5;
            break;
        }
        // The phase is accumulated rather than computed from time, so a changing frequency bends
        // the wave without jumps.
        phase += dt;
        phase -= std::floor(phase);
        for (size_t k = 0; k < l.filters.size(); ++k) {
            const SoundFilter& f = l.filters[k];
            v = svf[k].Step(v, Sweep(f.cutoffFrom, f.cutoffTo, shaped, false), f.q, rate, f.kind);
        }
        // The envelope comes after the filters, so it also shapes their ringing and a finished
        // decay is truly silent.
        mix[first + n] += l.gain * Envelope(l, t) * v;
    }
}

// Transforms the buffer in place. The length must be a power of two, since both the reordering and
// the passes below halve and double it.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Moves each entry to the index with its bits reversed: with 8 entries, 1 (001) trades places
    // with 4 (100). The test i < j makes each pair swap once; a second swap would undo it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of length len, until one spans the
    // whole buffer.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -TAU / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                auto x = a[i + k], y = a[i + k + len / 2] * wk;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
}

// Silence has no finite level in decibels and is reported as -200. A level of 0.5 gives about -6.
double ToDb(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -200.0; }

} // namespace

// Throws FormatException at the first problem, so a caller never gets a partly filled recipe. At
// least one layer is required.
SoundRecipe SoundSynth::Parse(const json& j, const std::string& file) {
    Reader r(file);
    r.OnlyKeys(j, "", {"length", "sample_rate", "peak", "seed", "fade_in", "fade_out", "layers", "comment"});
    SoundRecipe s;
    if (j.contains("length")) s.length = r.Number(j["length"], "/length", 0.005, 10.0);
    if (j.contains("sample_rate")) s.sampleRate = static_cast<int>(r.Number(j["sample_rate"], "/sample_rate", 8000, 96000));
    if (j.contains("peak")) s.peakDb = r.Number(j["peak"], "/peak", -60.0, 0.0);
    if (j.contains("seed")) s.seed = static_cast<uint32_t>(r.Number(j["seed"], "/seed", 0, 4294967295.0));
    if (j.contains("fade_in")) s.fadeIn = r.Number(j["fade_in"], "/fade_in", 0.0, 1.0);
    if (j.contains("fade_out")) s.fadeOut = r.Number(j["fade_out"], "/fade_out", 0.0, 1.0);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) r.Fail("/layers", "expected a list of layers");
    for (size_t i = 0; i < j["layers"].size(); ++i)
        s.layers.push_back(ParseLayer(j["layers"][i], "/layers/" + std::to_string(i), r));
    return s;
}

// The order of the steps matters: the fades follow the DC blocker so that it cannot lift the
// silent ends again, and the peak is measured last so that the finished samples meet it.
std::vector<int16_t> SoundSynth::Render(const SoundRecipe& recipe) {
    const size_t total = static_cast<size_t>(std::llround(recipe.length * recipe.sampleRate));
    std::vector<double> mix(total, 0.0);
    for (size_t i = 0; i < recipe.layers.size(); ++i) RenderLayer(recipe.layers[i], i, recipe, mix);

    // DC blocker: brown noise and asymmetric envelopes drift off zero.
    const double R = 1.0 - TAU * 20.0 / recipe.sampleRate;
    // Each output is the change of the input plus R times the previous output. A constant input
    // has no change, so its output dies away; at 44100 Hz, R is about 0.997, which acts below
    // roughly 20 Hz.
    double x1 = 0.0, y1 = 0.0;
    for (double& v : mix) {
        const double y = v - x1 + R * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    // Raised-cosine fades: the first and the last sample are silent.
    const size_t fin = std::min(total, static_cast<size_t>(std::llround(recipe.fadeIn * recipe.sampleRate)) + 1);
    // The extra sample means that a fade of 0 seconds still covers one sample, whose factor is 0.
    // The limit keeps a long fade within a short sound.
    const size_t fout = std::min(total, static_cast<size_t>(std::llround(recipe.fadeOut * recipe.sampleRate)) + 1);
    for (size_t i = 0; i < fin; ++i) mix[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / static_cast<double>(fin));
    for (size_t i = 0; i < fout; ++i)
        mix[total - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / static_cast<double>(fout));

    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // A peak of -20 dB scales the loudest sample to 0.1 of full scale. A silent mix has no peak to
    // divide by and stays silent.
    const double scale = peak > 0.0 ? std::pow(10.0, recipe.peakDb / 20.0) / peak : 0.0;
    std::vector<int16_t> out(total);
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<int16_t>(std::clamp<long>(std::lround(mix[i] * scale * 32767.0), -32767, 32767));
    return out;
}

std::vector<uint8_t> SoundSynth::EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // 44 bytes of header, then two per sample: 100 samples give 244 bytes.
    std::vector<uint8_t> b(44 + dataBytes);
    size_t at = 0;
    auto put = [&b, &at](uint32_t v, int bytes) {
        // Lowest byte first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < bytes; ++i) b[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&b, &at](const char* t) {
        for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The size leaves out the tag and this field itself, 8 of the 44 header bytes.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must change together.
    put(static_cast<uint32_t>(sampleRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t v : samples) put(static_cast<uint16_t>(v), 2);
    return b;
}

// Levels are relative to 32768, so the lowest sample value, -32768, counts as exactly 0 dB.
// Without samples or a positive rate the default stats come back.
SoundStats SoundSynth::Measure(const std::vector<int16_t>& samples, int sampleRate) {
    SoundStats st;
    if (samples.empty() || sampleRate <= 0) return st;
    st.lengthMs = 1000.0 * static_cast<double>(samples.size()) / sampleRate;
    double peak = 0.0, sum = 0.0;
    for (int16_t s : samples) {
        const double v = s / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    st.peakDb = ToDb(peak);
    st.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(samples.size())));
    st.startLevel = std::abs(samples.front() / 32768.0);
    st.endLevel = std::abs(samples.back() / 32768.0);
    // Power-weighted mean frequency over Hann windows of 2048 samples.
    constexpr size_t W = 2048;
    double num = 0.0, den = 0.0;
    std::vector<std::complex<double>> buf(W);
    // Windows advance by half their width, so sound faded out at the edge of one lies near the
    // middle of the next. The last ones are filled up with zeros, so sounds shorter than a window
    // work too.
    for (size_t at = 0; at < samples.size(); at += W / 2) {
        for (size_t i = 0; i < W; ++i) {
            const double v = at + i < samples.size() ? samples[at + i] / 32768.0 : 0.0;
            buf[i] = v * (0.5 - 0.5 * std::cos(TAU * static_cast<double>(i) / (W - 1)));
        }
        Fft(buf);
        // Bin 0 is the constant part, and the upper half mirrors the lower for real input. Bin k
        // stands for k * sampleRate / W, steps of about 21.5 Hz at 44100.
        for (size_t k = 1; k < W / 2; ++k) {
            const double p = std::norm(buf[k]);
            num += p * static_cast<double>(k) * sampleRate / W;
            den += p;
        }
    }
    // The sums span all windows, so loud passages weigh more than quiet ones. Pure silence has no
    // power and gives 0.
    st.centroidHz = den > 0.0 ? num / den : 0.0;
    return st;
}

} // namespace engine
