/*
 * Checks that the finish line reacts to the runner and not to another body, and that a level turns
 * the first crossing into a single result. The runner walks from z 0 towards the line, first with
 * the line alone, then inside a whole level whose OnFinished results the fixture collects. The
 * expected result depends on how many products the runner carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraManager.h"
#include "game/gameplay/finish/FinishCollider.h"
#include "game/level/Level.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

namespace {

using namespace engine;
using namespace game;

class FinishCrossing : public testing_support::GameplayTest {};

TEST_F(FinishCrossing, OnlyTheRunnersFirstCrossingCounts) {
    GameObject* line = Spawn("Finish/FinishLine", {0.f, 0.f, 4.f});
    auto* finish = line->GetComponent<FinishCollider>();
    // A kinematic crate placed right at the line, where a finish that accepted any body would
    // trigger.
    auto* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    crate->GetTransform().SetPosition({0.f, 1.f, 4.f});
    Step(5);
    EXPECT_FALSE(finish->WasPlayerTriggered());
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f});
    Walk(*runner, 2.f);
    EXPECT_FALSE(finish->WasPlayerTriggered()); // not there yet
    Walk(*runner, 2.f);
    EXPECT_TRUE(finish->WasPlayerTriggered());
}

// With the level: the first crossing decides the run, once.

class FinishLineTest : public testing_support::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        CameraManager::Init();
    }
    // Subscribes before the test calls Init, so that no result is missed, and leaves Init to the
    // caller.
    Level* MakeLevel() {
        GameObject* go = Spawn("TestGameplay/TestLevel", {0.f, 0.f, 0.f});
        auto* level = go->GetComponent<Level>();
        level->OnFinished.Add([this](LevelGoalResult r) { results.push_back(r); });
        return level;
    }
    std::vector<LevelGoalResult> results;
};

struct FinishCase {
    int products;
    LevelGoalResult expected;
};

class FinishDecision : public FinishLineTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishDecision, TheFirstCrossingDecidesOnce) {
    const FinishCase c = GetParam();
    PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, c.products);
    Level* level = MakeLevel();
    level->Init();
    auto* finish = level->GetComponentInChildren<FinishCollider>();
    ASSERT_NE(finish, nullptr);
    Walk(*runner, 4.f);
    EXPECT_TRUE(finish->WasPlayerTriggered());
    Step(200); // a win is reported 2 s after the throw
    // A second report would make the size 2. Stopping here also keeps results[0] from being read
    // when none came.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected);
    // Crossing again changes nothing.
    runner->GetTransform().SetPosition({0.f, 0.f, 0.f});
    // Lets the simulation take in the jump back to the start before the runner walks through
    // again.
    Step(2);
    Walk(*runner, 4.f);
    Step(150);
    EXPECT_EQ(results.size(), 1u);
}

// Two products are the least that win.
INSTANTIATE_TEST_SUITE_P(Products, FinishDecision,
                         ::testing::Values(FinishCase{0, LevelGoalResult::FAIL}, FinishCase{1, LevelGoalResult::FAIL},
                                           FinishCase{2, LevelGoalResult::SUCCESS}));

} // namespace
