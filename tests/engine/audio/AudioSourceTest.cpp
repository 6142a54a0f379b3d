/*
 * Plays generated sine tones through AudioSource, AudioClip and AudioSystem and checks what is
 * playing, what is audible and how clips are converted. Playback runs in real time on SDL's audio
 * thread, so natural ends are polled with WaitFor, and clips meant to outlast a check are made
 * long enough. The audio system and its driver variables are shared by the whole process: tests
 * that switch drivers close the system first, and later tests open it again for themselves.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using testing_support::ToneWav;
using testing_support::WaitFor;

class AudioSourceTest : public testing_support::EngineTest {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests do not run
    // without an open device. Opening here also brings audio back after a test that left it
    // closed.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(AudioSystem::Open()) << "the dummy audio driver should always open";
    }
    AudioSource* MakeSource(double seconds, bool loop = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* src = go->AddComponent<AudioSource>();
        src->SetClip(AudioClip::FromWav(ToneWav(440, seconds)));
        src->SetLoop(loop);
        return src;
    }
};

TEST_F(AudioSourceTest, PlayStopAndNaturalEnd) {
    AudioSource* src = MakeSource(0.08);
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());

    src->Play();
    EXPECT_TRUE(WaitFor([&] { return !src->IsPlaying(); })) << "a clip that is not looped ends by itself";
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndPlayRestartsOnOneChannel) {
    AudioSource* src = MakeSource(0.05, true);
    src->Play();
    // Four times the 0.05 s clip length, so a clip that did not loop would have ended by now.
    testing_support::SleepSeconds(0.2);
    EXPECT_TRUE(src->IsPlaying()) << "a looped clip outlives its length";
    // Counted before the second Play and compared afterwards, so the check is about the change and
    // not about an absolute number of voices.
    const int before = AudioSystem::PlayingCount();
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::PlayingCount(), before) << "Play restarts; it does not stack voices";
}

TEST_F(AudioSourceTest, DisabledOrSwitchedOffSourcesDoNotPlay) {
    AudioSource* src = MakeSource(1.0);
    src->Play();
    ASSERT_TRUE(src->IsPlaying());
    src->GetGameObject().SetActive(false);
    EXPECT_FALSE(src->IsPlaying()) << "switching the object off stops its sound";
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(LoggedContains("Can not play a disabled audio source", LogLevel::Warning));

    // With the object active again, the disabled component is the one remaining reason for Play to
    // be refused.
    src->GetGameObject().SetActive(true);
    src->SetEnabled(false);
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, ManyVoicesAtOnceGetChannels) {
    std::vector<AudioSource*> sources;
    // SDL_mixer starts with 8 channels by default, so 40 simultaneous voices need more to be
    // allocated. One-second clips leave time for the checks before any of them ends.
    for (int i = 0; i < 40; ++i) sources.push_back(MakeSource(1.0));
    for (AudioSource* s : sources) s->Play();
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
    // Stopping one never stops another that took over a channel.
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->IsPlaying());
    EXPECT_TRUE(sources[4]->IsPlaying());
}

// Hearing and playing are separate states: the enabled listener decides IsHeard, while the source
// keeps its voice and its position in time moves on.
TEST_F(AudioSourceTest, ListenerSwitchMutesWithoutStopping) {
    GameObject* ears = GameObject::Create("Ears");
    auto* listener = ears->AddComponent<AudioListener>();
    EXPECT_TRUE(AudioSystem::IsHeard());
    AudioSource* src = MakeSource(1.0);
    src->Play();
    listener->SetEnabled(false);
    EXPECT_FALSE(AudioSystem::IsHeard());
    EXPECT_TRUE(src->IsPlaying());
    listener->SetEnabled(true);
    EXPECT_TRUE(AudioSystem::IsHeard());
    World::DestroyImmediate(ears);
    EXPECT_FALSE(AudioSystem::IsHeard()) << "a destroyed listener hears nothing";
}

TEST_F(AudioSourceTest, MutedOutputIsSilentAndHeardOutputIsNot) {
    auto file = DataDir() / "out.raw";
    // Constructing the capture closes and reopens the audio system on the disk driver, so it has
    // to come before anything plays.
    testing_support::DiskCapture capture(file);
    ASSERT_TRUE(capture.Opened());
    GameObject* ears = GameObject::Create("Ears");
    auto* listener = ears->AddComponent<AudioListener>();
    AudioSource* src = MakeSource(0.15);

    // The muted pass must go first, because PeakSoFar scans the whole file and would keep
    // reporting the loud tone once it had been written.
    listener->SetEnabled(false);
    src->Play();
    ASSERT_TRUE(WaitFor([&] { return !src->IsPlaying(); }));
    // An empty or unreadable file also gives a peak of 0, so the silence check means something
    // only once bytes have arrived.
    ASSERT_GT(capture.BytesSoFar(), 0u);
    EXPECT_EQ(capture.PeakSoFar(), 0) << "with the listener off nothing is heard";

    listener->SetEnabled(true);
    src->Play();
    ASSERT_TRUE(WaitFor([&] { return !src->IsPlaying(); }));
    // A -6 dBFS peak is about 0.501 * 32767 = 16400, so 8000 leaves a wide margin. Polling allows
    // for output that reaches the file after the source reports its end.
    EXPECT_TRUE(WaitFor([&] { return capture.PeakSoFar() > 8000; })) << "a -6 dBFS tone reaches the output";
}

TEST(AudioClipTest, WavIsConvertedToTheDeviceFormat) {
    // 22.05 kHz mono in, 44.1 kHz stereo out, same duration.
    auto clip = AudioClip::FromWav(ToneWav(440, 0.5, 22050));
    EXPECT_NEAR(clip->Length(), 0.5f, 0.002f);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
    // A frame holds one sample per channel: 0.5 s gives about 22050 frames and twice as many
    // interleaved samples.
    EXPECT_EQ(clip->Samples().size(), clip->Frames() * 2);

    std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_THROW(AudioClip::FromWav(junk), FormatException);
}

TEST(AudioClipTest, PitchResamplesTheClip) {
    ASSERT_TRUE(AudioSystem::Open());
    auto clip = AudioClip::FromWav(ToneWav(440, 0.4));
    auto* normal = static_cast<Mix_Chunk*>(clip->ChunkFor(1.f));
    auto* high = static_cast<Mix_Chunk*>(clip->ChunkFor(2.f));
    auto* low = static_cast<Mix_Chunk*>(clip->ChunkFor(0.5f));
    ASSERT_TRUE(normal && high && low);
    EXPECT_EQ(clip->ChunkFor(2.f), high) << "pitched copies are kept";
    // alen is in bytes. The 0.4 s clip is 17640 frames of 4 bytes, or 70560; pitch 2 halves that
    // to 35280 and pitch 0.5 doubles it to 141120. The tolerance of 8 bytes is two stereo frames.
    EXPECT_NEAR(high->alen, normal->alen / 2.0, 8.0);
    EXPECT_NEAR(low->alen, normal->alen * 2.0, 8.0);
}

// Outside headless runs and whatever the environment names, a machine
// without a usable sound card still plays (unheard) on the dummy driver.
TEST(AudioSystemTest, UnusableDriversFallBackToTheSilentOne) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer from getenv. After this, `before`
    // serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    const struct {
        const char* driver;
        const char* file;
    } cases[] = {
        {"no-such-driver", nullptr},            // the driver does not exist
        {"disk", "/nonexistent/dir/out.raw"},   // the driver exists, its device cannot open
        {nullptr, nullptr},                     // nothing named: SDL's own pick, on a machine like CI's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "(unset)");
        // SDL picks its driver when audio is initialised, so the system must be closed before the
        // variables change for the next Open to notice them.
        AudioSystem::Close();
        if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
        else unsetenv("SDL_AUDIODRIVER");
        if (c.file) setenv("SDL_DISKAUDIOFILE", c.file, 1);
        ASSERT_TRUE(AudioSystem::Open());
        auto clip = AudioClip::FromWav(ToneWav(440, 0.1));
        AudioSystem::Voice v = AudioSystem::Start(clip->ChunkFor(1.f), false, 1.f);
        EXPECT_TRUE(AudioSystem::IsPlaying(v));
        AudioSystem::Stop(v);
    }
    AudioSystem::Close();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST(AudioClipTest, PitchedCopiesStayFewAndPlayingOnesStay) {
    ASSERT_TRUE(AudioSystem::Open());
    auto clip = AudioClip::FromWav(ToneWav(440, 0.5));
    // This voice holds the 1.5 copy in use while the loop below asks for 30 other pitches, from
    // 0.5 to 0.79, to put pressure on the cache.
    AudioSystem::Voice v = AudioSystem::Start(clip->ChunkFor(1.5f), true, 0.f);
    ASSERT_TRUE(AudioSystem::IsPlaying(v));
    for (int i = 0; i < 30; ++i) ASSERT_NE(clip->ChunkFor(0.5f + 0.01f * float(i)), nullptr);
    // The extra one leaves room for the playing copy, which cannot be evicted to make space.
    EXPECT_LE(clip->PitchedCopies(), AudioClip::MAX_PITCHED + 1);
    EXPECT_TRUE(AudioSystem::IsPlaying(v)) << "a copy that is playing is never freed";
    AudioSystem::Stop(v);
}
