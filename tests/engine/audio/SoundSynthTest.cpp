/*
 * Follows a sound from JSON recipe to playable clip: Parse reads and validates it, Render makes
 * mono samples, EncodeWav wraps them, and AudioClip loads them back. Measure supplies the levels
 * and lengths that the tests compare with the recipe. The last two tests work on build products,
 * the generated WAV files and the command-line tool, so both must be built before they run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Exceptions.h"

using namespace engine;
using nlohmann::json;

namespace {
// A falling, filtered saw plus a short noise burst. The noise is what makes the seed matter, and
// the tests below rely on the 0.3 s length and the -3 dB peak.
const json RECIPE = json::parse(R"({
  "length": 0.3, "peak": -3, "seed": 9,
  "layers": [
    { "wave": "saw", "freq": [300, 120], "filter": { "type": "lowpass", "cutoff": [3000, 500], "q": 1.2 },
      "envelope": { "attack": 0.01, "decay": 0.25 } },
    { "wave": "noise", "length": 0.05, "gain_db": -12, "envelope": { "attack": 0.001, "decay": 0.04 } } ] })");
} // namespace

TEST(SoundSynthTest, RenderingIsDeterministicAndSeeded) {
    SoundRecipe r = SoundSynth::Parse(RECIPE, "test.json");
    auto a = SoundSynth::EncodeWav(SoundSynth::Render(r), r.sampleRate);
    // Parsed and rendered from scratch, so equality rules out state carried over from the first
    // run.
    auto b = SoundSynth::EncodeWav(SoundSynth::Render(SoundSynth::Parse(RECIPE, "test.json")), r.sampleRate);
    EXPECT_EQ(a, b);
    r.seed = 10;
    EXPECT_NE(SoundSynth::Render(r), SoundSynth::Render(SoundSynth::Parse(RECIPE, "test.json")))
        << "the seed drives the noise";
}

TEST(SoundSynthTest, MixMeetsItsPeakLengthAndSilentEdges) {
    SoundRecipe r = SoundSynth::Parse(RECIPE, "test.json");
    auto samples = SoundSynth::Render(r);
    SoundStats s = SoundSynth::Measure(samples, r.sampleRate);
    EXPECT_NEAR(s.lengthMs, 300.0, 0.05);
    EXPECT_NEAR(s.peakDb, -3.0, 0.01);
    // The edges must be exactly zero, since a jump from or to silence is heard as a click.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    EXPECT_GT(s.centroidHz, 100.0);
    EXPECT_LT(s.centroidHz, 3000.0);
}

TEST(SoundSynthTest, EncodedWavReadsBackThroughTheClipLoader) {
    SoundRecipe r = SoundSynth::Parse(RECIPE, "test.json");
    auto samples = SoundSynth::Render(r);
    auto clip = AudioClip::FromWav(SoundSynth::EncodeWav(samples, r.sampleRate));
    // Equal counts mean that no resampling took place: the recipe names no rate, so its default
    // has to match the clip's.
    ASSERT_EQ(clip->Frames(), samples.size());
    // The mono sample i appears at both i * 2 and i * 2 + 1 in the stereo clip. A stride of 997
    // spot-checks 14 of the 13230 frames.
    for (size_t i = 0; i < samples.size(); i += 997) {
        EXPECT_EQ(clip->Samples()[i * 2], samples[i]);
        EXPECT_EQ(clip->Samples()[i * 2 + 1], samples[i]);
    }
}

TEST(SoundSynthTest, BadRecipesNameTheFaultyValue) {
    struct Case {
        const char* text;
        const char* where;
    };
    // `where` is the JSON pointer expected in the error. A wrong value or unknown key is named
    // itself, while a missing cutoff or the clash of gain with gain_db is reported at the
    // enclosing object. In the envelope case, 0.01 + 0.2 = 0.21 s does not fit the layer's 0.05 s,
    // and the length is blamed.
    const Case cases[] = {
        {R"({"layers": []})", "/layers"},
        {R"({"layers": [{"wave": "sqare"}]})", "/layers/0/wave"},
        {R"({"layers": [{"frequency": 3}]})", "/layers/0/frequency"},
        {R"({"length": -1, "layers": [{}]})", "/length"},
        {R"({"layers": [{"freq": [100]}]})", "/layers/0/freq"},
        {R"({"layers": [{"filter": [{"type": "lowpass", "cutoff": 900}, {"type": "notch", "cutoff": 9}]}]})",
         "/layers/0/filter/1/type"},
        {R"({"layers": [{"filter": {"type": "lowpass"}}]})", "/layers/0/filter"},
        {R"({"layers": [{"length": 0.05, "envelope": {"attack": 0.01, "decay": 0.2}}]})", "/layers/0/length"},
        {R"({"layers": [{"gain": 1, "gain_db": -3}]})", "/layers/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SoundSynth::Parse(json::parse(c.text), "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const FormatException& e) {
            // rfind with position 0 is a starts-with test. The colon closes the pointer, so an
            // error at /layers/0/wave cannot pass for one at /layers.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("bad.json at ") + c.where + ":", 0), 0u) << e.what();
        }
    }
}

// The build synthesises every recipe; each shipped effect must be fit to play
// at full volume.
TEST(SoundEffectsTest, EveryBuiltEffectHasHeadroomNoClicksAndASaneLength) {
    const std::filesystem::path recipes = std::filesystem::path(TROLLEON_TEST_FIXTURES) / "../../content/sounds";
    const std::filesystem::path built = std::filesystem::path(TROLLEON_TEST_RESOURCES) / "Sounds";
    int count = 0;
    // Looping over the recipes rather than the built files makes a recipe with no WAV fail instead
    // of going unnoticed.
    for (const auto& e : std::filesystem::directory_iterator(recipes)) {
        if (e.path().extension() != ".json") continue;
        ++count;
        const auto wav = built / (e.path().stem().string() + ".wav");
        SCOPED_TRACE(wav.string());
        std::ifstream in(wav, std::ios::binary);
        ASSERT_TRUE(in) << "not built";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto clip = AudioClip::FromWav(bytes);
        std::vector<int16_t> left(clip->Frames());
        // Clip samples are interleaved stereo and Measure is given one channel, so every second
        // sample is taken.
        for (size_t i = 0; i < left.size(); ++i) left[i] = clip->Samples()[i * 2];
        SoundStats s = SoundSynth::Measure(left, clip->Frequency());
        EXPECT_LE(s.peakDb, -1.0);
        EXPECT_GT(s.rmsDb, -40.0) << "audible";
        EXPECT_GE(s.lengthMs, 60.0);
        EXPECT_LE(s.lengthMs, 900.0);
        EXPECT_LE(s.startLevel, 0.001);
        EXPECT_LE(s.endLevel, 0.001);
    }
    // Guards against a wrong or nearly empty folder, where the loop would pass having checked
    // little or nothing.
    EXPECT_GE(count, 18);
}

// The build step refuses an effect that would clip, and writes nothing for it.
TEST(SfxToolTest, BuildFailsOnAnEffectWithoutHeadroom) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("trolleon-sfx-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    // The temporary stream closes at the end of the statement, so the recipe is fully on disk
    // before the tool starts.
    std::ofstream(dir / "in" / "Good.json") << R"({"length": 0.1, "peak": -3, "layers": [{"freq": 500}]})";
    std::ofstream(dir / "in" / "Loud.json") << R"({"length": 0.1, "peak": 0, "layers": [{"freq": 500}]})";
    const std::string cmd = std::string(TROLLEON_RUN_PREFIX TROLLEON_BINARY_DIR "/trolleon-tool sfx build ") + (dir / "in").string() +
                            " -o " + (dir / "out").string() + " --quiet 2>" + (dir / "err.txt").string();
    const int rc = std::system(cmd.c_str());
    // One bad recipe fails the whole run, yet the good one beside it is still written.
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "Good.wav"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Loud.wav"));
    std::ifstream err(dir / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Loud.json: peak"), std::string::npos) << text;
    fs::remove_all(dir);
}
