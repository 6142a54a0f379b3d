#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/autogen/ConfLootItem.h"
#include "game/camera/CameraManager.h"
#include "game/autogen/ConfLootSpawn.h"
#include "game/config/ConfigsLocator.h"
#include "game/gameplay/loot/CoinCamera.h"
#include "game/gameplay/loot/ICoinsCounter.h"
#include "game/gameplay/loot/LootCoin.h"
#include "game/gameplay/loot/LootSpawner.h"
#include "game/gameplay/loot/ScreenCoins.h"
#include "tests/game/gameplay/GameplayTestFixture.h"

using namespace engine;
using namespace game;

namespace {

// The counter icon at a fixed world point; the viewport mapping is the identity.
class FakeCounter final : public ICoinsCounter {
public:
    Vector3 WorldToViewportPoint(const Vector3& p) const override { return p; }
    Vector3 ViewportToWorldPoint(const Vector3& v) const override { return v; }
    Vector3 GetCounterViewportPosition(const Vector3&) const override { return icon; }
    void UpdateCoinCounter() override { ++updates; }
    Vector3 icon{1.5f, 3.f, 4.f};
    int updates = 0;
};

// The coins counter window as the coins find it: listed while it is active.
class CounterWindowProbe : public engine::Behaviour, public ICoinsCounter {
    ENGINE_TYPE(CounterWindowProbe)
public:
    static void Reflect(engine::Reflector&) {}
    void OnEnable() override { ICoinsCounter::Listen(this); }
    void OnDisable() override { ICoinsCounter::Unlisten(this); }
    Vector3 WorldToViewportPoint(const Vector3& p) const override { return p; }
    Vector3 ViewportToWorldPoint(const Vector3& v) const override { return v; }
    Vector3 GetCounterViewportPosition(const Vector3&) const override { return {1.5f, 3.f, 4.f}; }
    void UpdateCoinCounter() override { ++updates; }
    int updates = 0;
};

class LootTest : public testing_support::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The source hands out a pointer into this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        LootCoin::SetCounterSource([this] { return &counter; });
    }
    void TearDown() override {
        LootCoin::SetCounterSource(nullptr);
        GameplayTest::TearDown();
    }
    static std::vector<LootCoin*> Coins() { return SceneManager::FindObjectsOfType<LootCoin>(); }
    FakeCounter counter;
};

TEST_F(LootTest, ASpawnersCoinsAppearApartAtTheOwnerHopOntoTheGroundAndFlyToThePlayerPoint) {
    auto* owner = GameObject::Create("Crate");
    owner->GetTransform().SetPosition({2.f, 1.5f, 0.f});
    auto* spawner = owner->AddComponent<LootSpawner>();
    spawner->coinsTarget = LootCoin::MoveTarget::Player;
    ConfLootSpawn conf;
    conf.count = 3;
    // A spawn configuration refers to its items by id, so the coin's own configuration is looked
    // up first.
    conf.items = {ConfigsLocator::Get().Get<ConfLootItem>("@loot/coin")->id};

    spawner->Spawn(conf, owner->GetTransform());
    std::vector<LootCoin*> seen;
    std::vector<double> appeared;
    for (int f = 0; f < 30; ++f) {
        // Polling after every frame records when each coin is first seen. The 30 frames cover 0.3
        // s, enough for three coins 0.07 s apart, the last of which is due 0.14 s after the first.
        for (LootCoin* c : Coins())
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                appeared.push_back(Time::TimeSinceStart());
                EXPECT_NEAR(Vec3::Distance(c->StartPos(), {2.f, 1.5f, 0.f}), 0.f, 1e-4f);
                // Its visible coin stands on the ground: half the coin's height above it.
                EXPECT_NEAR(c->design->Position().y, 0.2f, 1e-3f);
            }
        Frame(0.01f);
    }
    ASSERT_EQ(seen.size(), 3u);
    // A coin is noticed only on a frame boundary, so a gap can be off by one 0.01 s frame; the
    // tolerance is just above that.
    EXPECT_NEAR(appeared[1] - appeared[0], 0.07, 0.011);
    EXPECT_NEAR(appeared[2] - appeared[1], 0.07, 0.011);

    // The hops carry it away from the crate, then it flies to the player point and vanishes.
    Frames(100, 0.01f);
    for (LootCoin* c : Coins()) {
        // Height is left out, so a coin in mid-hop is measured by its distance along the ground
        // only.
        Vector3 p = c->GetTransform().Position();
        EXPECT_GT(Vec3::Distance({p.x, 0.f, p.z}, {2.f, 0.f, 0.f}), 1.2f);
    }
    Frames(300, 0.01f);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(counter.updates, 0); // not counter coins
}

TEST_F(LootTest, AClipEventSpawnsTheCoinsOfTheConfiguration) {
    auto* owner = GameObject::Create("Till");
    // The owner stays inactive until confPath is set, so that nothing run on activation meets an
    // empty path.
    owner->SetActive(false);
    auto* spawner = owner->AddComponent<LootSpawner>();
    spawner->confPath = "@loot/spawn_small";
    owner->SetActive(true);
    // Exactly one receiver on the owner is expected to take the event.
    EXPECT_EQ(AnimationEvents::Dispatch(*owner, "Spawn"), 1);
    Frames(60, 0.02f);
    EXPECT_EQ(Coins().size(), ConfigsLocator::Get().Get<ConfLootSpawn>("@loot/spawn_small")->count);
}

TEST_F(LootTest, AConfigurationWithoutItemsSpawnsNothingAndAnUnknownTargetIsRefused) {
    auto* owner = GameObject::Create("Crate");
    auto* spawner = owner->AddComponent<LootSpawner>();
    ConfLootSpawn empty;
    // A count of four with an empty item list: the count alone must not produce coins.
    empty.count = 4;
    spawner->Spawn(empty, owner->GetTransform());
    Frames(30, 0.02f);
    EXPECT_TRUE(Coins().empty());

    auto* coin = Spawn("Objects/Loot/Coin", {0.f, 1.f, 0.f})->GetComponent<LootCoin>();
    try {
        // The cast makes a value outside the enumeration; the exception has to name the offending
        // argument.
        coin->Init(static_cast<LootCoin::MoveTarget>(7), false, false, 0.f, true);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("target"), std::string::npos);
    }
}

class ScreenCoinsTest : public LootTest {
protected:
    // The rig has to be there before any burst, because the coins become children of the main
    // camera.
    void SetUp() override {
        LootTest::SetUp();
        LootCoin::SetCounterSource(nullptr); // the window below is found by itself
        CameraManager::Init(); // the rig with the main camera
        Frame(0.02f);
        window = GameObject::Create("CoinsCounterWindow");
        screen = window->AddComponent<ScreenCoins>();
        shown = window->AddComponent<CounterWindowProbe>();
    }
    GameObject* window = nullptr;
    ScreenCoins* screen = nullptr;
    CounterWindowProbe* shown = nullptr;
};

TEST_F(ScreenCoinsTest, CoinsBurstBeforeTheCameraAndFlyToTheCounterOneAfterAnother) {
    screen->Init(15);
    ASSERT_EQ(screen->Coins().size(), 15u);
    Camera* cam = CameraManager::Main();
    ASSERT_NE(cam, nullptr);
    for (const auto& c : screen->Coins()) {
        EXPECT_EQ(c->GetTransform().Parent(), &cam->GetTransform());
        EXPECT_EQ(c->GetGameObject().Layer(), Layers::NameToLayer("UI_FX"));
        EXPECT_EQ(c->design->GetGameObject().Layer(), Layers::NameToLayer("UI_FX"));
    }
    Frames(40, 0.02f); // the burst settles, nothing flies yet
    for (const auto& c : screen->Coins()) {
        EXPECT_NEAR(c->GetTransform().LocalPosition().z, ScreenCoins::DEPTH, 1e-4f);
        EXPECT_FALSE(c->IsFlying());
    }
    // The routine releases the coins in turn, which is why the first one can be followed by itself
    // while others wait.
    screen->StartRoutine(screen->MoveCoins());
    // A second Move on a flying coin changes nothing: it still lands on time.
    Ref<LootCoin> first = screen->Coins()[0];
    // The second Move comes 0.2 s into the flight. If it restarted the flight, the coin would
    // still be on its way at the check 26 frames later.
    Frames(10, 0.02f);
    ASSERT_TRUE(first && first->IsFlying());
    first->Move();
    Frames(26, 0.02f); // 0.72 s after its start
    // The reference turns false once the coin is destroyed, so it can be tested where a raw
    // pointer would dangle.
    EXPECT_FALSE(first);
    EXPECT_GE(shown->updates, 1);
    // Four more seconds let the other coins land; exactly 15 updates means one for each coin, with
    // none lost or doubled.
    Frames(200, 0.02f);
    EXPECT_EQ(shown->updates, 15);
    EXPECT_TRUE(Coins().empty());
}

TEST_F(ScreenCoinsTest, SwitchingTheWindowOffRemovesTheCoinsStillOnTheirWay) {
    screen->Init(15);
    Frames(30, 0.02f);
    screen->StartRoutine(screen->MoveCoins());
    // This is 0.9 s of flight time. The test above shows the first coin landing within 0.72 s,
    // while the staggered start keeps the later ones in the air.
    Frames(45, 0.02f); // the first few have arrived
    int arrived = shown->updates;
    EXPECT_GT(arrived, 0);
    EXPECT_LT(arrived, 15);
    window->SetActive(false);
    // Removal is checked after one frame, and the 2 s that follow show that no removed coin still
    // reports to the counter.
    Frame(0.02f);
    EXPECT_TRUE(screen->Coins().empty());
    EXPECT_TRUE(Coins().empty());
    Frames(100, 0.02f);
    EXPECT_EQ(shown->updates, arrived);
}

TEST_F(LootTest, CoinIconRestsAtFirstAndSpinsWithAPunchWhenAsked) {
    auto* icon = GameObject::Create("CoinIcon");
    auto* view = GameObject::Create("View");
    view->GetTransform().SetParent(&icon->GetTransform(), false);
    auto* spinner = icon->AddComponent<CoinCamera>();
    spinner->view = Ref<Transform>(&view->GetTransform());
    Frame(0.02f);
    Frames(5, 0.02f);
    EXPECT_NEAR(Vec3::Distance(view->GetTransform().LocalScale(), Vec3::one), 0.f, 1e-4f);
    Quaternion rest = view->GetTransform().LocalRotation();
    // The first sample, 0.2 s after the call, catches the icon turned and scaled in mid-motion.
    // The second, at 0.8 s, finds it back at the rotation and scale it had at rest, so repeated
    // spins do not add up.
    spinner->RotateView();
    Frames(10, 0.02f);
    EXPECT_GT(Quat::Angle(view->GetTransform().LocalRotation(), rest), 30.f);
    EXPECT_GT(Vec3::Distance(view->GetTransform().LocalScale(), Vec3::one), 0.02f);
    Frames(30, 0.02f);
    EXPECT_LT(Quat::Angle(view->GetTransform().LocalRotation(), rest), 0.5f);
    EXPECT_NEAR(Vec3::Distance(view->GetTransform().LocalScale(), Vec3::one), 0.f, 1e-3f);
}

} // namespace

// Stands outside the unnamed namespace, whose class can still be named here because it is the same
// translation unit.
ENGINE_COMPONENT(CounterWindowProbe, engine::Behaviour)
