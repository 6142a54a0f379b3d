#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/Haptics.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

// Writes what it is asked to play into a vector owned by the fixture, so that vector must outlive
// the backend. StopAll is logged as 0, which can't be mistaken for a type, as those run from 1 to
// 6.
class RecordingHaptics final : public IHapticsBackend {
public:
    explicit RecordingHaptics(std::vector<int>& log) : _log(log) {}
    bool IsSupported() override { return true; }
    void Play(HapticType type) override { _log.push_back(static_cast<int>(type)); }
    void StopAll() override { _log.push_back(0); }

private:
    std::vector<int>& _log;
};

class Feedbacks : public testing_support::EngineTest {
protected:
    // The base set-up comes first because the objects below need a running engine. The previous
    // backend and sound hook are kept so that TearDown can return them.
    void SetUp() override {
        EngineTest::SetUp();
        _oldHaptics = Haptics::SetBackend(std::make_unique<RecordingHaptics>(haptics));
        _oldSound = FeedbackPlayer::SetSoundHook([this](const std::string& name, const Vector3& at, float volume) {
            sounds.push_back({name, at, volume});
        });
        GameObject* cam = GameObject::Create("Main Camera");
        brain = cam->AddComponent<CameraBrain>();
        GameObject* v = GameObject::Create("Play");
        v->AddComponent<VirtualCamera>();
    }
    // Haptics and the sound hook are global, and the test versions refer to this fixture's
    // members. They must be replaced before the fixture is destroyed. Haptics are also left
    // inactive, the state in which the haptics test expects to begin.
    void TearDown() override {
        Haptics::SetBackend(std::move(_oldHaptics));
        Haptics::SetActive(false);
        FeedbackPlayer::SetSoundHook(std::move(_oldSound));
        EngineTest::TearDown();
    }
    // Creates a player on its own new object, so punches from two players scale separate
    // transforms.
    FeedbackPlayer* Player(const char* name, std::vector<Feedback> list) {
        auto* p = GameObject::Create(name)->AddComponent<FeedbackPlayer>();
        p->Feedbacks() = std::move(list);
        return p;
    }
    // Fields other than the type keep their defaults, so a test sets just the values it checks.
    static Feedback Of(FeedbackType t) {
        Feedback f;
        f.type = t;
        return f;
    }
    struct Sound {
        std::string name;
        Vector3 at;
        float volume;
    };
    std::vector<int> haptics;
    std::vector<Sound> sounds;
    CameraBrain* brain = nullptr;

private:
    std::unique_ptr<IHapticsBackend> _oldHaptics;
    FeedbackPlayer::SoundHook _oldSound;
};

TEST_F(Feedbacks, IntensityScalesShakePunchAndVolume) {
    Feedback shake = Of(FeedbackType::CameraShake);
    shake.amplitude = 0.3f;
    shake.rotationAmplitude = 2.f;
    Feedback punch = Of(FeedbackType::ScalePunch);
    punch.punch = {0.5f, 0.5f, 0.5f};
    punch.duration = 0.5f;
    Feedback sound = Of(FeedbackType::Sound);
    sound.sound = "Hit";
    sound.volume = 0.4f;
    FeedbackPlayer* once = Player("Once", {shake, punch, sound});
    FeedbackPlayer* twice = Player("Twice", {shake, punch, sound});
    Frame();
    once->Play({1, 2, 3}, 1.f);
    twice->Play({1, 2, 3}, 2.f);
    // Shakes are listed in the order they were started: entry 0 comes from intensity 1 and entry 1
    // from intensity 2, with 0.3 doubled to 0.6 and 2 to 4.
    auto shakes = brain->ActiveShakes();
    ASSERT_EQ(shakes.size(), 2u);
    EXPECT_FLOAT_EQ(shakes[0].amplitude, 0.3f);
    EXPECT_FLOAT_EQ(shakes[1].amplitude, 0.6f);
    EXPECT_FLOAT_EQ(shakes[1].rotationAmplitude, 4.f);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].name, "Hit");
    EXPECT_EQ(sounds[0].at, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.8f);
    float peak = 0.f;
    // 40 steps of 0.02 s cover 0.8 s, beyond the punch's 0.5 s, so the loop sees the whole swing
    // as well as the rest after it.
    for (int i = 0; i < 40; ++i) {
        Frame(0.02f);
        float d1 = once->GetTransform().LocalScale().x - 1.f;
        float d2 = twice->GetTransform().LocalScale().x - 1.f;
        // Holds at each step, not just at the peak: intensity changes the size of the punch but
        // not its timing.
        EXPECT_NEAR(d2, 2.f * d1, 1e-5f);
        peak = std::max(peak, d1);
    }
    // The lower bound proves that the punch really moved, since two still objects would also pass
    // the doubling check. The upper bound is the configured 0.5.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.5f);
    // Exact equality is meant here: a finished punch puts back the rest scale itself, with no
    // rounding left over.
    EXPECT_EQ(once->GetTransform().LocalScale(), Vector3(1.f));
    EXPECT_FALSE(once->IsPlaying());

    FeedbackPlayer* none = Player("None", {shake, sound});
    // At intensity 0 neither a sound nor a shake is started, not even a silent one.
    none->Play({0, 0, 0}, 0.f);
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(brain->ActiveShakes().size(), 0u); // the first two have run out
}

TEST_F(Feedbacks, HapticsPlayOnlyWhileActiveAndTypesStayInRange) {
    Feedback h = Of(FeedbackType::Haptic);
    h.hapticType = 6;
    Feedback bad = Of(FeedbackType::Haptic);
    bad.hapticType = 9;
    FeedbackPlayer* p = Player("Hit", {h, bad});
    p->Play({0, 0, 0});
    EXPECT_TRUE(haptics.empty());
    Haptics::SetActive(true);
    p->Play({0, 0, 0});
    // The first Play, made while haptics were inactive, is not caught up later. Type 9 is dropped
    // with a warning and never reaches the backend.
    EXPECT_EQ(haptics, std::vector<int>{6});
    EXPECT_TRUE(LoggedContains("haptic type 9 is not 1 to 6", LogLevel::Warning));
}

TEST_F(Feedbacks, ParticlesSpawnAtThePositionAndGoAway) {
    GameObject* tpl = GameObject::CreateTemplate("Sparks");
    tpl->GetTransform().SetLocalEulerAngles({-90, 0, 0});
    Feedback f = Of(FeedbackType::Particles);
    f.prefab = tpl;
    f.offset = {0, 1, 0};
    f.lifetime = 0.5f;
    FeedbackPlayer* p = Player("Hit", {f});
    p->Play({2, 0, 5});
    Transform* spawned = nullptr;
    // Taken after the spawn, so the count includes the particles and must fall by one when they
    // go.
    size_t count = World::Instance().ObjectCount();
    for (GameObject* go : SceneManager::ActiveScene().RootObjects())
        if (go->Name() == "Sparks") spawned = &go->GetTransform();
    ASSERT_NE(spawned, nullptr);
    // The raw pointer dangles once the object is destroyed; the Ref turns false instead and can
    // still be tested.
    Ref<Transform> ref(spawned);
    // The play position (2, 0, 5) plus the offset (0, 1, 0). The rotation comes from the template,
    // compared by angle to allow for rounding.
    EXPECT_EQ(spawned->Position(), Vector3(2, 1, 5));
    EXPECT_LT(Quat::Angle(spawned->Rotation(), tpl->GetTransform().Rotation()), 1e-3f);
    // 40 frames of 1/60 s are about 0.67 s, past the lifetime of 0.5 s.
    Frames(40, 1.f / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::Instance().ObjectCount(), count - 1);
}

TEST_F(Feedbacks, SwitchingThePlayerOffSettlesItsPunches) {
    Feedback punch = Of(FeedbackType::ScalePunch);
    punch.duration = 1.f;
    FeedbackPlayer* p = Player("Button", {punch});
    // A rest scale other than 1 shows that settling returns to the object's own scale and not to a
    // fixed one.
    p->GetTransform().SetLocalScale({2, 2, 2});
    p->Play({0, 0, 0});
    p->Play({0, 0, 0}); // a second punch keeps the rest scale
    Frames(5);
    EXPECT_NE(p->GetTransform().LocalScale(), Vector3(2.f));
    p->SetEnabled(false);
    // Checked without running a frame: disabling settles the punch within the call.
    EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(2.f));
    p->Play({0, 0, 0}); // switched off: nothing
    EXPECT_FALSE(p->IsPlaying());
}

} // namespace

TEST_F(Feedbacks, ReducedMotionLeavesOutShakesAndPunchesButNotTheRest) {
    Feedback punch = Of(FeedbackType::ScalePunch);
    punch.punch = {0.5f, 0.5f, 0.5f};
    punch.duration = 0.5f;
    Feedback haptic = Of(FeedbackType::Haptic);
    Feedback sound = Of(FeedbackType::Sound);
    sound.sound = "Hit";
    FeedbackPlayer* p = Player("Hit", {Of(FeedbackType::CameraShake), punch, haptic, sound});
    Haptics::SetActive(true);
    Frame();
    p->Play({0, 0, 0});
    // 0.1 s into a punch of 0.5 s, so it is surely still running when reduced motion is switched
    // on.
    Frame(0.1f);
    ASSERT_TRUE(p->IsPlaying());
    // Switched on mid-punch: the punch settles at once.
    Motion::SetReduced(true);
    Frame();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(1.f));
    // The running total is compared, because the list of active shakes also shrinks as shakes run
    // out.
    const uint32_t shakes = brain->ShakesStarted();
    p->Play({0, 0, 0});
    // Whether to shake is decided inside Play, so switching reduced motion off now doesn't bring
    // the skipped shake back. It also restores the global setting for later tests.
    Motion::SetReduced(false);
    EXPECT_EQ(brain->ShakesStarted(), shakes);
    EXPECT_FALSE(p->IsPlaying());
    // Two plays so far, one normal and one reduced, gave two haptics and two sounds.
    EXPECT_EQ(haptics.size(), 2u);
    EXPECT_EQ(sounds.size(), 2u);
    p->Play({0, 0, 0});
    EXPECT_EQ(brain->ShakesStarted(), shakes + 1);
}
