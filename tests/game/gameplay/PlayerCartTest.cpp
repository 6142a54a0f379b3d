/*
 * Checks the pile a runner builds up: where the places of the spiral lie, how collected products
 * settle on them, which ones obstacles take and which are thrown at the finish. Most tests spawn a
 * runner, fill its cart with Collect and let Settle run the flights out, because counts change at
 * once while parents, positions and scales change over frames. A shorter wait is there to catch
 * products in the air. The last test steps a bare spring by hand, without a cart or frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "game/gameplay/pile/SpringDamper.h"
#include "tests/game/gameplay/RunFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerCartTest : public testing_support::RunTest {};

// Slack for values computed directly; positions carried by the spring and angles get wider limits
// where they are compared.
constexpr float EPS = 1e-4f;

TEST_F(PlayerCartTest, SpiralWindsUpAndInward) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    // The k-th of thirty visible places: 0.1 k high, radius 1 - 0.03 k, turned
    // 60 k degrees from forward toward the right (worked out by hand).
    const struct { int k; Vector3 at; } places[] = {
        {0, {0.f, 0.f, 1.f}},         {1, {0.84f, 0.1f, 0.485f}},   {3, {0.f, 0.3f, -0.91f}},
        {6, {0.f, 0.6f, 0.82f}},      {15, {0.f, 1.5f, -0.55f}},    {29, {-0.1126f, 2.9f, 0.065f}},
        {30, {0.f, 3.f, 0.1f}},
    };
    // GetOffset takes the fraction of the way up, so place k is asked for as k / 30. For k = 1 the
    // radius is 0.97 and the turn 60 degrees: x = 0.97 * 0.866 = 0.84 and z = 0.97 * 0.5 = 0.485.
    for (const auto& p : places) {
        Vector3 o = cart.GetOffset(p.k / 30.f);
        EXPECT_LT(Vec3::Distance(o, p.at), 1e-3f) << p.k << ": " << o.x << ", " << o.y << ", " << o.z;
    }
}

TEST_F(PlayerCartTest, CollectedProductsFlyOntoTheirSpotsAndSitThere) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    auto products = Collect(*runner, 3);
    ASSERT_EQ(cart.VisibleProductsCount(), 3);
    EXPECT_FLOAT_EQ(cart.PercentVisibleProducts(), 0.1f);
    Frames(10); // in flight: free, on its way up to the cart
    EXPECT_EQ(products[0]->GetTransform().Parent(), nullptr);
    Settle();
    for (int i = 0; i < 3; ++i) {
        PileElement* e = cart.VisibleElements()[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Index, i);
        EXPECT_EQ(e->Product.Get(), products[i]);
        // Product i sits on slot i + 1, so the spiral's start at t = 0 stays free in the visible
        // pile. The first product gets t = 1/30 and a stabilize of 29/30; the higher the place,
        // the more it is left to the spring.
        float t = (i + 1) / 30.f;
        EXPECT_NEAR(e->Damper()->Stabilize(), 1.f - t, EPS);
        EXPECT_NEAR(Vec3::Distance(e->Damper()->Offset(), cart.GetOffset(t)), 0.f, EPS);
        Transform& pt = products[i]->GetTransform();
        EXPECT_EQ(pt.Parent(), &e->GetTransform());
        EXPECT_NEAR(Vec3::Magnitude(pt.LocalPosition()), 0.f, EPS);
        EXPECT_NEAR(pt.LossyScale().x, 0.3f, 1e-3f);
        // The spring has carried the place to its spot above the pile base.
        Transform& base = cart.GetTransform().Find("PileBase")->GetTransform();
        EXPECT_LT(Vec3::Distance(e->GetTransform().Position(), base.Position() + cart.GetOffset(t)), 0.05f) << i;
    }
}

TEST_F(PlayerCartTest, OnlyThirtyShowTheOverflowIsKeptHidden) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    Collect(*runner, 30);
    Settle();
    Quaternion second = cart.VisibleElements()[1]->GetTransform().Rotation();
    Quaternion first = cart.VisibleElements()[0]->GetTransform().Rotation();
    auto more = Collect(*runner, 30); // the 31st .. 60th
    Settle();
    EXPECT_EQ(runner->CollectedProductsScore(), 60);
    EXPECT_EQ(cart.VisibleProductsCount(), 30);
    EXPECT_EQ(cart.HiddenProductsCount(), 30);

    // Slots wrap after thirty: 31 % 30 = 1 and 60 % 30 = 0, with Index one less than the slot. The
    // turn is that of the visible element whose list position equals the slot, hence second for
    // the 31st and first for the 60th.
    PileElement* e31 = cart.HiddenElements()[0];
    EXPECT_EQ(e31->Index, 0); // slot 1: the first visible spot
    EXPECT_NEAR(Vec3::Distance(e31->Damper()->Offset(), cart.GetOffset(1 / 30.f)), 0.f, EPS);
    EXPECT_FALSE(more[0]->GetGameObject().ActiveSelf());
    // It took the turn of the second visible place.
    EXPECT_LT(Quat::Angle(more[0]->GetTransform().Rotation(), second), 2.f);

    PileElement* e60 = cart.HiddenElements()[29];
    EXPECT_EQ(e60->Index, -1); // slot 0
    EXPECT_NEAR(Vec3::Distance(e60->Damper()->Offset(), cart.GetOffset(0.f)), 0.f, EPS);
    EXPECT_LT(Quat::Angle(more[29]->GetTransform().Rotation(), first), 2.f);
}

struct LossCase {
    int collected, lose, visibleAfter, hiddenAfter;
    std::vector<int> dropped; // collection order of the products lost
};

TEST_F(PlayerCartTest, ObstacleLossesTakeHiddenProductsFirstThenTheTop) {
    // The first thirty collected are the visible pile, the rest the hidden
    // overflow in order: the newest hidden go first, then the pile's top.
    const LossCase cases[] = {
        {33, 5, 28, 0, {28, 29, 30, 31, 32}}, {33, 0, 30, 3, {}},          {10, 3, 7, 0, {7, 8, 9}},
        {4, 9, 0, 0, {0, 1, 2, 3}},           {40, 4, 30, 6, {36, 37, 38, 39}},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.collected << " lose " << c.lose);
        auto* runner = SpawnRunner();
        PlayerCart& cart = *runner->Cart();
        auto products = Collect(*runner, c.collected);
        Settle();
        // Copied because the cart's own list shrinks with the loss; the copy still reaches the
        // elements that were removed.
        std::vector<PileElement*> visible(cart.VisibleElements().begin(), cart.VisibleElements().end());
        // Losing 5 of 33 empties the 3 hidden places, then takes 2 from the visible top and leaves
        // 28. Asking for 9 of 4 takes the 4 there are.
        cart.DestroyProducts(static_cast<BaseObstacle*>(nullptr), c.lose);
        EXPECT_EQ(cart.VisibleProductsCount(), c.visibleAfter);
        EXPECT_EQ(cart.HiddenProductsCount(), c.hiddenAfter);
        std::vector<int> dropped;
        for (int i = 0; i < static_cast<int>(products.size()); ++i)
            if (products[i]->IsDropped) dropped.push_back(i);
        EXPECT_EQ(dropped, c.dropped);
        // What is left of the visible pile is its bottom.
        for (int i = 0; i < c.visibleAfter; ++i) EXPECT_EQ(cart.VisibleElements()[i].Get(), visible[i]);
        for (size_t i = c.visibleAfter; i < visible.size(); ++i) EXPECT_TRUE(visible[i]->Product->IsDropped);
    }
}

TEST_F(PlayerCartTest, AHangingObstacleKnocksDownEverythingAboveTheLowestHit) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    auto products = Collect(*runner, 10);
    Settle();
    // The hits come unsorted; the lower one, index 2, decides, so products 2 to 9 fall and two
    // remain.
    runner->NotifyCollideHangingObstacle(nullptr, {products[4], products[2]});
    EXPECT_EQ(runner->CollectedProductsScore(), 8); // only the two hit count
    EXPECT_EQ(cart.VisibleProductsCount(), 2);      // the pile loses 8
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(products[i]->IsDropped, i >= 2) << i;
        if (i >= 2) {
            EXPECT_EQ(products[i]->GetTransform().Parent(), nullptr) << i;
        }
    }
}

TEST_F(PlayerCartTest, AProductKnockedOffInFlightStaysWhereItFell) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    auto products = Collect(*runner, 2);
    // Five frames are too few for the flight to end, so the loss meets a product that is not yet a
    // child of its place. Settling afterwards would put it back on the pile if its flight were
    // still running.
    Frames(5);
    cart.DestroyProducts(static_cast<BaseObstacle*>(nullptr), 1);
    Settle();
    EXPECT_TRUE(products[1]->IsDropped);
    EXPECT_EQ(products[1]->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(products[1]->GetTransform().LossyScale().x, 1.f, 1e-3f); // back to its own size
    EXPECT_FALSE(products[0]->IsDropped);
    EXPECT_NE(products[0]->GetTransform().Parent(), nullptr);
}

TEST_F(PlayerCartTest, AtTheFinishEveryPlaceButTheBottomReleasesItsProduct) {
    auto* runner = SpawnRunner();
    PlayerCart& cart = *runner->Cart();
    auto products = Collect(*runner, 5);
    Settle();
    // The returned list is in throwing order. The bottom product is left out, so a pile of one
    // yields an empty list, as the second call below shows.
    std::vector<IProduct*> thrown = cart.DropElements();
    ASSERT_EQ(thrown.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(thrown[i], products[4 - i]); // top first
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(products[i]->IsDropped);
        EXPECT_EQ(products[i]->GetTransform().Parent(), nullptr);
    }
    EXPECT_FALSE(products[0]->IsDropped);
    EXPECT_EQ(cart.VisibleProductsCount(), 1);
    EXPECT_TRUE(cart.DropElements().empty());
    EXPECT_EQ(runner->CollectedProductsScore(), 5); // the throw pays, it does not cost
}

TEST_F(PlayerCartTest, SpringPullsTowardItsGoalAndSnapsWhenNegative) {
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetPosition({0.f, 0.f, 0.f});
    GameObject* go = GameObject::Create("Spring");
    auto* spring = go->AddComponent<SpringDamper>();
    spring->SetTarget(&target->GetTransform());
    spring->SetOffset({0.f, 1.f, 0.f});
    spring->SetStabilize(1.f); // steady: 10 units per second
    go->GetTransform().SetPosition({0.f, 1.f, 2.f});
    // The goal is target plus offset, (0, 1, 0), 2 units away. One step of 0.1 s at 10 units per
    // second covers 1 of them, so z goes from 2 to 1.
    spring->Step(0.1f);
    EXPECT_NEAR(go->GetTransform().Position().z, 1.f, 1e-4f);
    spring->SetStabilize(0.f); // the spring alone, with the speed it already has
    for (int i = 0; i < 200; ++i) spring->Step(0.02f);
    EXPECT_NEAR(go->GetTransform().Position().z, 0.f, 0.02f);
    // With a negative strength a single short step puts the object right on its goal, (5, 0, 0) +
    // (0, 1, 0), instead of easing toward it.
    spring->SetStrength(-1.f);
    target->GetTransform().SetPosition({5.f, 0.f, 0.f});
    spring->Step(0.02f);
    EXPECT_NEAR(Vec3::Distance(go->GetTransform().Position(), {5.f, 1.f, 0.f}), 0.f, 1e-4f);
}

} // namespace
