// sfx build | check: the game's sound effects, synthesised from the recipes
// in content/sounds, and the numbers that say whether they are fit to ship.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolCommand.h"

namespace fs = std::filesystem;

namespace {

// What every shipped effect must meet: headroom, no clicks, a sane length.
constexpr double MAX_PEAK_DB = -1.0;
// Both length limits are inclusive: exactly 60 or 900 ms passes. The messages in Problems spell
// out these numbers and the peak limit as plain text, so they must change together with the
// constants.
constexpr double MIN_LENGTH_MS = 60.0;
constexpr double MAX_LENGTH_MS = 900.0;
// One limit for both ends of the effect, compared with the start and end levels that Measure
// returns.
constexpr double MAX_EDGE_LEVEL = 0.001;

std::vector<uint8_t> ReadAll(const fs::path& path) {
    // Binary mode keeps the bytes as they are on platforms that would otherwise translate line
    // endings.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::IOException("Cannot open " + path.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes to a temporary file beside the target, "tone.wav.tmp" for "tone.wav", and renames it
// afterwards. When the write check throws, an existing target is left as it was.
void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw engine::IOException("Cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

// Empty when the effect is fine, else what is wrong with it.
std::string Problems(const engine::SoundStats& s) {
    std::string p;
    // Joins findings with "; ", so an effect that is too loud and also clicks gets one line naming
    // both.
    auto add = [&p](const std::string& what) { p += (p.empty() ? "" : "; ") + what; };
    if (s.peakDb > MAX_PEAK_DB) add("peak " + std::to_string(s.peakDb) + " dBFS is above -1 dBFS");
    if (s.lengthMs < MIN_LENGTH_MS || s.lengthMs > MAX_LENGTH_MS)
        add("length " + std::to_string(s.lengthMs) + " ms is outside 60..900 ms");
    if (s.startLevel > MAX_EDGE_LEVEL) add("starts with a click");
    if (s.endLevel > MAX_EDGE_LEVEL) add("ends with a click");
    return p;
}

void PrintHeader() { std::printf("%-18s %8s %9s %9s %10s\n", "effect", "ms", "peak dB", "rms dB", "centroid"); }
void PrintRow(const std::string& name, const engine::SoundStats& s) {
    std::printf("%-18s %8.1f %9.2f %9.2f %8.0f Hz\n", name.c_str(), s.lengthMs, s.peakDb, s.rmsDb, s.centroidHz);
}

int Build(const std::vector<std::string>& args) {
    std::string dir, output;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An -o with nothing after it fails this test and ends up in the error branch below, as
        // does a second directory.
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) output = args[++i];
        else if (args[i] == "--quiet") quiet = true;
        else if (dir.empty() && args[i][0] != '-') dir = args[i];
        else throw engine::ArgumentException("unexpected argument " + args[i]);
    }
    if (dir.empty() || output.empty()) throw engine::ArgumentException("usage: sfx build DIR -o OUTDIR");
    std::vector<fs::path> recipes;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") recipes.push_back(e.path());
    // Directory iteration has no defined order; sorting keeps the table and the error messages the
    // same from run to run.
    std::sort(recipes.begin(), recipes.end());
    if (recipes.empty()) throw engine::ArgumentException("no .json recipes in " + dir);

    int failures = 0;
    if (!quiet) PrintHeader();
    for (const fs::path& file : recipes) {
        const std::vector<uint8_t> text = ReadAll(file);
        // Parsing with exceptions off gives a discarded value on bad input, so the error thrown
        // next can name the file.
        nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded()) throw engine::FormatException(file.string() + ": not valid JSON");
        engine::SoundRecipe recipe = engine::SoundSynth::Parse(j, file.string());
        std::vector<int16_t> samples = engine::SoundSynth::Render(recipe);
        engine::SoundStats stats = engine::SoundSynth::Measure(samples, recipe.sampleRate);
        const std::string name = file.stem().string();
        // Printed before the limits are tested, so the numbers of a failing effect can be seen
        // too.
        if (!quiet) PrintRow(name, stats);
        // An effect outside the limits is reported and counted, but not written, and the remaining
        // recipes are still processed. A WAV from an earlier run stays in the output directory.
        // Invalid JSON, by contrast, throws and ends the build at that file.
        if (std::string p = Problems(stats); !p.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), p.c_str());
            ++failures;
            continue;
        }
        WriteAll(fs::path(output) / (name + ".wav"), engine::SoundSynth::EncodeWav(samples, recipe.sampleRate));
    }
    if (failures) return 1;
    // Reached only when no recipe failed, so the number of recipes is also the number of files
    // written. It is printed even with --quiet, which drops just the table.
    std::printf("synthesised %zu sound effects into %s\n", recipes.size(), output.c_str());
    return 0;
}

// Reads WAV files the way the game does (converted to the device format)
// and reports their numbers; fails when one breaks the rules.
int Check(const std::vector<std::string>& args) {
    if (args.empty()) throw engine::ArgumentException("usage: sfx check FILE.wav...");
    int failures = 0;
    PrintHeader();
    for (const std::string& path : args) {
        auto clip = engine::AudioClip::FromWav(ReadAll(path));
        std::vector<int16_t> left(clip->Frames());
        // Samples are interleaved in pairs, so frame 3 has its first channel at index 6. The
        // second channel is not measured.
        for (size_t i = 0; i < left.size(); ++i) left[i] = clip->Samples()[i * 2];
        // Uses the clip's own rate, which belongs to the converted samples, so length and centroid
        // fit the data being measured.
        engine::SoundStats stats = engine::SoundSynth::Measure(left, clip->Frequency());
        PrintRow(fs::path(path).stem().string(), stats);
        if (std::string p = Problems(stats); !p.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), p.c_str());
            ++failures;
        }
    }
    // One bad effect does not stop the loop: each file that can be read gets its row, and the exit
    // code covers them all.
    return failures ? 1 : 0;
}

// The initialiser runs during static initialisation and exists for its side effect, adding both
// commands to the tool. Because of the &&, "check" is registered only if registering "build"
// returned true.
const bool REGISTERED =
    tools::ToolCommand::Register({"sfx", "build", "DIR -o OUTDIR [--quiet]",
                                  "synthesises the sound-effect recipes DIR/*.json into OUTDIR/<name>.wav", &Build}) &&
    tools::ToolCommand::Register(
        {"sfx", "check", "FILE.wav...", "prints length, peak, loudness and brightness of sound files", &Check});

} // namespace
