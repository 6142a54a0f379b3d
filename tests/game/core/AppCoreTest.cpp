/*
 * Checks how game objects, assets, the loading screen and tweens behave when the engine is stepped
 * by hand. Routines::Start runs a routine up to its first wait, and Frame or Frames then carries
 * it on, so what is expected depends on how many frames lie between the start and the check. The
 * loader tests follow one loader from its own scene load, through a step handed to Load, to the
 * closing of its scene. World and scene state is shared through static access, so each test starts
 * from the EngineTest fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "game/core/Assets.h"
#include "game/core/Loader.h"
#include "game/core/NullLoader.h"
#include "game/core/Tween.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/ProbeBehaviour.h"

using namespace engine;
using testing_support::ProbeBehaviour;

class AppCore : public testing_support::EngineTest {};

namespace appcore_test {
// A singleton component with no state of its own, so the first test sees nothing but the lookup
// rules of the base class.
class Lonely : public game::Singleton<Lonely> {
    ENGINE_TYPE(Lonely)
public:
    static void Reflect(Reflector&) {}
};
ENGINE_COMPONENT(Lonely, engine::Behaviour)
} // namespace appcore_test
using appcore_test::Lonely;

TEST_F(AppCore, SingletonFindsLiveInstanceNeverCreatesAndLooksAgainAfterDestroy) {
    // The lookup is made twice because a miss must leave nothing behind: the second call still
    // finds null and the world still holds no object.
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(World::Instance().ObjectCount(), 0u);
    GameObject* a = GameObject::Create("A");
    auto* first = a->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), first);
    // Being a singleton moves the whole object to the scene that survives scene loads, although
    // the test never asked for it.
    EXPECT_EQ(a->GetScene(), &SceneManager::DontDestroyOnLoadScene());
    // Immediate destruction kills the component before the next lookup. A cached pointer that was
    // not dropped here would dangle; finding the second instance afterwards shows the search is
    // made again.
    World::DestroyImmediate(a);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    GameObject* b = GameObject::Create("B");
    auto* second = b->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), second);
}

TEST_F(AppCore, AssetsReportTheirThreeMessages) {
    // Runs the call and returns the text of its NullReferenceException. A call that throws nothing
    // gives "no error", and an exception of another type escapes and fails the test.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const NullReferenceException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { game::Assets::Create<GameObject>("Test/Missing"); }), "Asset at path \"Test/Missing\" not found");
    EXPECT_EQ(message([] { game::Assets::Load<GameObject>("Test/Missing"); }), "File Test/Missing not found");
    EXPECT_EQ(message([] { game::Assets::CreateImmortal<GameObject>("Test/Missing"); }), "File Test/Missing not found");
    // The cast picks the overload that takes a template instead of a path.
    EXPECT_EQ(message([] { game::Assets::Create<GameObject>(static_cast<GameObject*>(nullptr)); }),
              "Asset is null, it cant be instantiated");
    // A component type that the template lacks counts as missing.
    EXPECT_EQ(message([] { game::Assets::Load<game::Loader>("Test/Plain"); }), "File Test/Plain not found");

    // Create must hand out a live copy, not the stored template, while two loads of one path must
    // give the same pointer.
    auto* probe = game::Assets::Create<ProbeBehaviour>("Test/Plain");
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->GetGameObject().IsTemplate());
    auto* immortal = game::Assets::CreateImmortal<GameObject>("Test/Plain");
    EXPECT_EQ(immortal->GetScene(), &SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(game::Assets::Load<GameObject>("Test/Plain"), game::Assets::Load<GameObject>("Test/Plain"));
}

namespace {
// Counts finished runs. The counter rises after the wait, so a value of 1 means the routine was
// driven past its wait and not merely started.
struct Step : game::ILoading {
    int runs = 0;
    Routine Load() override {
        co_await WaitForSeconds(0.05);
        ++runs;
    }
};
} // namespace

TEST_F(AppCore, LoaderLoadsMainSceneShowsTenthAndClosesItsScene) {
    SceneManager::LoadScene("Loading");
    auto* loader = game::Assets::Create<game::Loader>("Test/LoaderBar");
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->View(), nullptr);
    EXPECT_FLOAT_EQ(loader->View()->Amount(), 0.f); // a new view starts empty
    EXPECT_EQ(game::Loader::Instance(), loader);
    // Gives the loader's own routine time to bring in the main scene (build index 1) beside the
    // loading scene, which leaves the bar at a tenth.
    Frames(4);
    EXPECT_FLOAT_EQ(loader->View()->Amount(), 0.1f);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_NE(SceneManager::GetSceneByBuildIndex(1), nullptr);

    Step step;
    // The routine keeps a pointer to step, so step must live until the load has finished; the five
    // frames below take it there.
    Routines::Start(loader->Load(&step, 0.2f));
    Frames(5);
    EXPECT_EQ(step.runs, 1);
    EXPECT_FLOAT_EQ(loader->View()->Amount(), 0.2f);

    // Closing unloads the loading scene (build index 0) and leaves the main scene as the one still
    // open.
    loader->Close();
    Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), nullptr);
    loader->Close(); // only one scene left: nothing happens
    Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(AppCore, LoaderBarValuesAndNullLoaderWaitsOneFrame) {
    SceneManager::SetBuildList({"Third"}); // no main scene: the loader's own load fails cleanly
    auto* loader = game::Assets::Create<game::Loader>("Test/LoaderBar");
    auto* view = loader->View();
    Routines::Start(loader->Load(nullptr, 0.3f));
    EXPECT_FLOAT_EQ(view->Amount(), 0.f);
    Frame();
    EXPECT_FLOAT_EQ(view->Amount(), 0.3f);
    // A negative amount ends as an empty bar: 0.3 falls to 0, not to -1.
    Routines::Start(loader->Load(nullptr, -1.f));
    Frame();
    EXPECT_FLOAT_EQ(view->Amount(), 0.f);

    game::NullLoader nl;
    Step step;
    bool done = false;
    // State comes in as parameters instead of captures: a coroutine frame keeps its parameters,
    // while captures stay in the lambda object and are lost if that dies first.
    auto drive = [](game::NullLoader& l, Step& s, bool& d) -> Routine {
        co_await l.Load(&s, 0.5f);
        d = true;
    };
    Routines::Start(drive(nl, step, done));
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    // The null loader finishes after its one frame without ever running the step it was given.
    EXPECT_EQ(step.runs, 0);
}

TEST_F(AppCore, TweenAnimateSeesZeroFirstAndExactlyOneLast) {
    std::vector<float> seen;
    Routines::Start(game::Tween::Animate(0.5f, [&](float t) { seen.push_back(t); }));
    // Forty frames of 1/60 s make about 0.67 s, longer than the 0.5 s tween, so the last call must
    // have come.
    Frames(40, 1.f / 60.f);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.f);
    EXPECT_EQ(seen.back(), 1.f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    seen.clear();
    // With a duration of zero there is no first call with 0: the callback gets 1 once, inside
    // Start, before a frame has passed.
    Routines::Start(game::Tween::Animate(0.f, [&](float t) { seen.push_back(t); }));
    EXPECT_EQ(seen, (std::vector<float>{1.f}));
}
