/*
 * Tests the sound service from its template to the audio output. Most tests write a small template
 * with generated tones, call Init to build the manager and its sources, then drive effects by name
 * and inspect the sources. Others cover calls before Init, a missing template and the shipped one.
 * Muting is separate from playing: a muted effect goes on running and is merely unheard. The mute
 * state is static, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/SoundsManager.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// The defaults let a test name only what matters to it: {"Grab1", "a"} is an enabled effect at
// full volume.
struct Effect {
    std::string name;
    std::string clip;
    float volume = 1.f;
    bool disabled = false;
};
} // namespace

// Each test writes its own "Main/SoundsManager" template and tones into a
// resources store of its own.
class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Sound::Unmute();
    }
    void TearDown() override {
        Sound::Unmute();
        EngineTest::TearDown();
    }
    // Builds a resources store in the test's data folder and makes it the current root. It has to
    // run before Sound::Init, which loads the template from that root.
    void UseEffects(const std::vector<Effect>& effects) {
        const fs::path root = DataDir() / "resources";
        fs::create_directories(root / "Main");
        fs::create_directories(root / "Sounds");
        nlohmann::json sounds = nlohmann::json::array();
        for (const Effect& e : effects) {
            const fs::path wav = root / "Sounds" / (e.clip + ".wav");
            // Effects that name the same clip share one file, written for the first of them.
            if (!fs::exists(wav)) {
                // The size of the list so far varies the tone: 300 for the first effect, 340 for
                // the second.
                auto bytes = testing_support::ToneWav(300.0 + 40.0 * sounds.size(), 1.0);
                std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            }
            sounds.push_back({{"name", e.name}, {"clip", {{"asset", "Sounds/" + e.clip}}}, {"volume", e.volume},
                              {"disabled", e.disabled}});
        }
        // The template carries its own AudioListener on the manager's object, which is the one
        // that must survive in the listener test below.
        nlohmann::json tpl = {{"name", "SoundsManager"},
                              {"components", {{{"type", "AudioListener"}}, {{"type", "SoundsManager"}, {"sounds", sounds}}}}};
        std::ofstream(root / "Main" / "SoundsManager.prefab.json") << tpl.dump();
        engine::Resources::SetRoot(root.string());
    }
    // The index follows the order of the list given to UseEffects. Valid only after Init, as there
    // is no manager before it.
    static engine::AudioSource* SourceOf(size_t index) { return Sound::Manager()->Clips()[index].source.Get(); }
};

TEST_F(SoundTest, EachEffectGetsItsOwnConfiguredSource) {
    UseEffects({{"Grab1", "a", 0.7f}, {"Boom", "b", 0.4f}});
    Sound::Init();
    ASSERT_NE(Sound::Manager(), nullptr);
    ASSERT_EQ(Sound::Manager()->Clips().size(), 2u);
    engine::AudioSource* boom = SourceOf(1);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->Clip(), Sound::Manager()->Clips()[1].clip);
    EXPECT_FLOAT_EQ(boom->Volume(), 0.4f);
    EXPECT_FALSE(boom->PlayOnAwake());
    EXPECT_FALSE(boom->IsPlaying());
    // Sources are separate but sit on the manager's one object, so volume and pitch can differ
    // between effects.
    EXPECT_NE(SourceOf(0), boom);
    EXPECT_EQ(&boom->GetGameObject(), &Sound::Manager()->GetGameObject());
}

TEST_F(SoundTest, PlayStopAndIsPlaying) {
    UseEffects({{"Grab1", "a"}, {"Grab2", "b"}});
    Sound::Init();
    Sound::Play("Grab2");
    EXPECT_TRUE(Sound::IsPlaying("Grab2"));
    EXPECT_FALSE(Sound::IsPlaying("Grab1"));
    Sound::Stop("Grab2");
    EXPECT_FALSE(Sound::IsPlaying("Grab2"));
    Sound::Play("Grab1");
    Sound::Play("Grab2");
    Sound::StopAll();
    EXPECT_FALSE(Sound::IsPlaying("Grab1"));
    EXPECT_FALSE(Sound::IsPlaying("Grab2"));
}

TEST_F(SoundTest, RandomSuffixStaysBelowTheVariationCount) {
    // Grab6 exists here, so an inclusive bound would show.
    std::vector<Effect> effects;
    for (int i = 1; i <= 6; ++i) effects.push_back({"Grab" + std::to_string(i), "g" + std::to_string(i)});
    UseEffects(effects);
    Sound::Init();
    // A fixed seed makes the 300 draws the same on every run.
    engine::Random::InitState(77);
    std::set<int> seen;
    for (int draw = 0; draw < 300; ++draw) {
        // Tones from earlier draws could still be running, and the count below must see this draw
        // alone.
        Sound::StopAll();
        Sound::PlayRandomBySuffix("Grab", 6);
        int playing = 0;
        for (int i = 1; i <= 6; ++i)
            if (Sound::IsPlaying("Grab" + std::to_string(i))) {
                ++playing;
                seen.insert(i);
            }
        ASSERT_EQ(playing, 1);
    }
    // With a count of 6 the suffixes run from 1 to 5. Equality checks both sides: each of the five
    // turned up, and 6 did not.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(SoundTest, UnknownNamesRaiseWhileStopOnlyWarns) {
    UseEffects({{"Impact1", "a"}});
    Sound::Init();
    // Every call here must throw for a name that is not in the list. The last entry shows that
    // names are case-sensitive, as "impact1" does not find "Impact1".
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Play", [] { Sound::Play("Nope"); }},
        {"IsPlaying", [] { (void)Sound::IsPlaying("Nope"); }},
        {"SetPitch", [] { Sound::SetPitch("Nope", 1.2f); }},
        {"GetVolume", [] { (void)Sound::GetVolume("Nope"); }},
        {"SetVolume", [] { Sound::SetVolume("Nope", 0.5f); }},
        {"Play (case differs)", [] { Sound::Play("impact1"); }},
    };
    for (auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        try {
            call();
            // Reached only when the call returned normally. The try block is used instead of
            // EXPECT_THROW because the message is checked too.
            ADD_FAILURE() << "no error";
        } catch (const engine::Exception& e) {
            EXPECT_TRUE(std::string(e.what()) == "Sound Nope not found!" || std::string(e.what()) == "Sound impact1 not found!")
                << e.what();
        }
    }
    try {
        Sound::PlayRandomBySuffix("Nope", 3);
        ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
        // A count of 3 draws suffix 1 or 2, and the message names the effect that was drawn, so
        // both endings are accepted.
        EXPECT_TRUE(std::regex_match(e.what(), std::regex("Sound Nope[12] not found!"))) << e.what();
    }
    try {
        // A null pointer selects the overload that takes the clip itself. There is no name to
        // report, so the message has none.
        Sound::SetVolume(nullptr, 0.5f);
        ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Sound not found!");
    }

    // Emptying the log first makes sure the warning found below comes from this Stop.
    logged.clear();
    EXPECT_NO_THROW(Sound::Stop("Nope"));
    EXPECT_TRUE(LoggedContains("Sound Nope not found!", engine::LogLevel::Warning));
}

TEST_F(SoundTest, DisabledEffectsStaySilentWithoutError) {
    UseEffects({{"Quiet", "a", 1.f, true}});
    Sound::Init();
    EXPECT_NO_THROW(Sound::Play("Quiet"));
    EXPECT_FALSE(Sound::IsPlaying("Quiet"));
}

TEST_F(SoundTest, GetVolumeGivesTheConfiguredVolume) {
    UseEffects({{"Impact1", "a", 0.8f}});
    Sound::Init();
    // SetVolume changes the live source and leaves the configured value alone: the source goes to
    // 0.2 while GetVolume still answers 0.8.
    Sound::SetVolume("Impact1", 0.2f);
    EXPECT_FLOAT_EQ(Sound::GetVolume("Impact1"), 0.8f);
    EXPECT_FLOAT_EQ(SourceOf(0)->Volume(), 0.2f);
    // The overload taking a clip needs no search by name, and it too acts on the source.
    Sound::SetVolume(&Sound::Manager()->MutableClips()[0], 0.6f);
    EXPECT_FLOAT_EQ(SourceOf(0)->Volume(), 0.6f);
}

TEST_F(SoundTest, FirstOfTwoSameNamedEffectsWins) {
    // A lookup by name stops at the first match, so the volume is 0.3 and the second effect cannot
    // be reached by name.
    UseEffects({{"Dup", "a", 0.3f}, {"Dup", "b", 0.9f}});
    Sound::Init();
    EXPECT_FLOAT_EQ(Sound::GetVolume("Dup"), 0.3f);
    Sound::Play("Dup");
    EXPECT_TRUE(SourceOf(0)->IsPlaying());
    EXPECT_FALSE(SourceOf(1)->IsPlaying());
    Sound::SetPitch("Dup", 1.5f);
    EXPECT_FLOAT_EQ(SourceOf(0)->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(SourceOf(1)->Pitch(), 1.f);
}

TEST_F(SoundTest, MutedEffectsStillPlayUnheard) {
    UseEffects({{"Grab1", "a"}});
    Sound::Init();
    Sound::Mute();
    EXPECT_TRUE(Sound::IsMuted());
    Sound::Play("Grab1");
    EXPECT_TRUE(Sound::IsPlaying("Grab1"));
    EXPECT_FALSE(engine::AudioSystem::IsHeard());
    Sound::Unmute();
    EXPECT_TRUE(engine::AudioSystem::IsHeard());
    // Unmuting makes the running effect heard again without another Play.
    EXPECT_TRUE(Sound::IsPlaying("Grab1"));
}

TEST_F(SoundTest, SoundSwitchOffMeansNothingReachesTheOutput) {
    UseEffects({{"Grab1", "a"}});
    testing_support::DiskCapture capture(DataDir() / "out.raw");
    ASSERT_TRUE(capture.Opened());
    Sound::Init();
    Sound::Mute();
    Sound::Play("Grab1");
    testing_support::SleepSeconds(0.25);
    // A peak of zero would also hold if nothing had been written, so the capture must first be
    // shown to have received data.
    ASSERT_GT(capture.BytesSoFar(), 0u);
    EXPECT_EQ(capture.PeakSoFar(), 0);
    Sound::Unmute();
    // Polls because the output runs in real time. The effect started while muted is the one that
    // becomes audible.
    EXPECT_TRUE(testing_support::WaitFor([&] { return capture.PeakSoFar() > 8000; }));
}

TEST_F(SoundTest, InitKeepsOneListenerAndASecondInitReusesTheList) {
    UseEffects({{"Grab1", "a"}});
    // Stands for a listener that a scene brings along. Init must remove it, leaving only the one
    // on the manager's object.
    engine::GameObject::Create("Scene camera")->AddComponent<engine::AudioListener>();
    Sound::Init();
    SoundsManager* first = Sound::Manager();
    Frame(); // destruction happens at the end of the frame
    auto listeners = engine::SceneManager::FindObjectsOfType<engine::AudioListener>();
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(&listeners[0]->GetGameObject(), &first->GetGameObject());

    Sound::Init();
    Frame();
    EXPECT_EQ(Sound::Manager(), first);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<engine::AudioListener>().size(), 1u)
        << "a second Init keeps the game's own listener";
    EXPECT_TRUE(engine::AudioSystem::IsHeard());
    EXPECT_EQ(first->GetGameObject().GetScene(), &engine::SceneManager::DontDestroyOnLoadScene());
}

TEST_F(SoundTest, MuteBeforeInitHoldsOnceTheListExists) {
    UseEffects({{"Grab1", "a"}});
    // No manager exists yet, so the mute has to be remembered and must still hold after Init.
    Sound::Mute();
    Sound::Init();
    EXPECT_FALSE(engine::AudioSystem::IsHeard());
}

TEST_F(SoundTest, OperationsBeforeInitFail) {
    EXPECT_THROW(Sound::Play("Grab1"), engine::NullReferenceException);
    EXPECT_THROW(Sound::StopAll(), engine::NullReferenceException);
    // Stop merely warns about an unknown name, but without a manager it throws like the others.
    EXPECT_THROW(Sound::Stop("Grab1"), engine::NullReferenceException);
}

TEST_F(SoundTest, MissingTemplateReportsItsPath) {
    // This folder is never created, so the template cannot be found. The message gives the
    // resource path, without the root or a file extension.
    engine::Resources::SetRoot((DataDir() / "empty").string());
    try {
        Sound::Init();
        ADD_FAILURE() << "no error";
    } catch (const engine::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "File Main/SoundsManager not found");
    }
}

// The shipped template and the built effects: every effect the game asks for resolves.
TEST_F(SoundTest, ShippedTemplateHoldsEveryEffectTheGamePlays) {
    engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    Sound::Init();
    for (const char* name : {"HangingObstacle", "ExplosionRocket", "ProductThrow1", "ProductThrow2", "CharGrunt1",
                             "CharGrunt2", "Impact1", "Impact2", "Grab1", "Grab2", "Grab3", "Grab4", "Grab5",
                             "window_open", "window_close"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(Sound::Play(name));
        EXPECT_TRUE(Sound::IsPlaying(name));
        Sound::Stop(name);
    }
    // The counts are exclusive bounds: 3 draws suffixes 1 and 2, and 6 draws 1 to 5, which matches
    // the names listed above. Forty draws make it very likely that each suffix is tried.
    for (auto [prefix, count] : {std::pair{"ProductThrow", 3}, {"CharGrunt", 3}, {"Impact", 3}, {"Grab", 6}})
        for (int i = 0; i < 40; ++i) EXPECT_NO_THROW(Sound::PlayRandomBySuffix(prefix, count));
    for (const SoundClip& c : Sound::Manager()->Clips()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        // An effect at volume 0 would pass the IsPlaying check above and yet never be heard.
        EXPECT_GT(c.volume, 0.f);
        EXPECT_LE(c.volume, 1.f);
    }
}
