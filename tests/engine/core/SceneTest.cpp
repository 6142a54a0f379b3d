/*
 * Drives scene loading and unloading through frames and checks the results by scene count, lookup
 * and the journal that probe behaviours write. An asynchronous call returns an operation at once,
 * and later frames carry it to its end. The operation can be polled, held back or awaited from a
 * routine. Tests depend on which scenes are already open, so each begins by loading what it needs.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/ProbeBehaviour.h"

using namespace engine;
using testing_support::ProbeBehaviour;

class Scenes : public testing_support::EngineTest {};

TEST_F(Scenes, AdditiveAsyncLoadHoldsAtNineTenthsUntilAllowedAndUnloads) {
    ASSERT_NE(SceneManager::LoadScene("Loading"), nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    op->SetAllowSceneActivation(false);
    Frames(3);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Emptied before activation is allowed, so the Awake entries found below can come only from
    // the activation.
    ProbeBehaviour::Journal().clear();
    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    Scene* main = SceneManager::GetSceneByBuildIndex(1);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
    auto& j = ProbeBehaviour::Journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "main:Awake"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "child:Awake"), j.end());
    // A reference across roots of one scene file resolves.
    auto* probe = SceneManager::FindObjectOfType<ProbeBehaviour>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Loading")->RootObjects()[0]->Name(), "LoadingRoot");
    // Guards against a loop that matches nothing: without it, a missing "main" probe would let the
    // test pass unchecked.
    bool found = false;
    for (auto* p : SceneManager::FindObjectsOfType<ProbeBehaviour>())
        if (p->label == "main") {
            ASSERT_TRUE(p->target);
            EXPECT_EQ(p->target->Tag(), "Player");
            found = true;
        }
    EXPECT_TRUE(found);

    auto un = SceneManager::UnloadSceneAsync(0);
    Frame();
    EXPECT_TRUE(un->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Loading"), nullptr);
    // Main is the one scene left and has become the active one.
    EXPECT_EQ(&SceneManager::ActiveScene(), SceneManager::GetSceneByName("Main"));
}

TEST_F(Scenes, RoutinesAwaitLoadsAndSurvivorsOutliveUnloads) {
    SceneManager::LoadScene("Third");
    GameObject* keeper = GameObject::Create("Keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    // The routine runs on the keeper, which has left "Third", so unloading that scene doesn't end
    // the routine halfway.
    auto* b = keeper->AddComponent<ProbeBehaviour>();
    int stage = 0;
    auto flow = [](int& s) -> Routine {
        // Additive, so "Third" is still open when the routine comes to unload it by name.
        auto op = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
        co_await op;
        s = 1;
        co_await SceneManager::UnloadSceneAsync("Third");
        s = 2;
    };
    b->StartRoutine(flow(stage));
    Frames(6);
    EXPECT_EQ(stage, 2);
    // The scene that holds the keeper is not counted; Main alone makes up the 1.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->GetScene(), &SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(SceneManager::FindObjectsOfType<ProbeBehaviour>().size(), 3u); // keeper + main + child
}

TEST_F(Scenes, MissingSceneFailsCleanly) {
    auto op = SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(LoggedContains("Scene 'Nowhere' couldn't be loaded"));
    // An index with no scene is reported as failed on return, with no frame run.
    EXPECT_TRUE(SceneManager::LoadSceneAsync(42)->Failed());
}
