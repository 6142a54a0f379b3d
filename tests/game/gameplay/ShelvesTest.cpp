/*
 * Checks how a shelf's pattern string becomes products, and what sensors and the runner do with
 * them. A shelf with collectables puts its slots into a stock, which draws them until a sensor
 * comes near and the slot is made into an object. A shelf of decoration alone becomes plain
 * geometry under a static root, which the bootstrap batches. A slot can go back and forth between
 * stocked and live, but a taken product has left the stock for good. The later tests cover
 * knocked-off products, their fall and the layer they move to.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"
#include "game/gameplay/player/PlayerProductSensor.h"
#include "game/gameplay/shelves/MathfHelper.h"
#include "game/gameplay/shelves/ProductShelf.h"
#include "game/gameplay/shelves/ProductShelfBootstrap.h"
#include "game/gameplay/shelves/ShelfFrame.h"
#include "game/gameplay/shelves/ShelfStock.h"
#include "game/gameplay/shelves/ThrowableProduct.h"
#include "tests/game/gameplay/RunFixture.h"

using namespace engine;
using namespace game;

namespace {

class ShelvesTest : public testing_support::RunTest {
protected:
    // Each character of the pattern stands for one slot: a blank leaves it empty, '-' takes the
    // inactive template and a letter the active one. The pattern has to be set before
    // ConstructProducts or the bootstrap's first frame reads it.
    ProductShelf* Shelf(const std::string& pattern, const Vector3& at = Vector3(0.f)) {
        auto* shelf = Spawn<ProductShelf>("Gameplay/Shelf", at);
        shelf->Pattern = pattern;
        return shelf;
    }
    // Looks at direct children alone and picks them by name prefix: rfind from position 0 can
    // match just at the start. Other children, such as the shines of a stock, are passed over.
    static std::vector<Transform*> Placed(Transform& parent) {
        std::vector<Transform*> out;
        for (Transform* c : parent.Children())
            if (c->GetGameObject().Name().rfind("Product (", 0) == 0) out.push_back(c);
        return out;
    }
    // Holds the material copies that the shelves of one test share; googletest builds a new
    // fixture object per test, so the pool starts empty.
    MaterialPool pool;
};

TEST_F(ShelvesTest, SlotsLieTwiceTheProductDistanceApartUntilTheSplineEnds) {
    struct Case {
        float length;
        std::string pattern;
        std::vector<float> at;
    };
    // Blanks take up a slot too, so "AB -C" spans 0 to 8. A 9-unit spline ends before the slot at
    // 10, while a 10-unit one still holds the slot lying exactly on its end, which makes six.
    for (const Case& c : {Case{10.f, "AB -C", {0, 2, 4, 6, 8}}, Case{9.f, std::string(20, 'A'), {0, 2, 4, 6, 8}},
                          Case{10.f, std::string(20, 'A'), {0, 2, 4, 6, 8, 10}}, Case{10.f, "", {}}}) {
        ProductShelf* shelf = Shelf(c.pattern);
        auto* spline = shelf->Spline();
        spline->SetPoints({SplinePoint{Vector3(0.f)}, SplinePoint{Vector3(0.f, 0.f, c.length)}});
        std::vector<float> seen;
        std::string symbols;
        // The callback gets consecutive indexes from 0 and the symbol as written, blank included.
        // A pattern longer than the spline is cut, so the symbols seen are a prefix of it: five of
        // twenty on 9 units.
        shelf->ForEach(*spline, shelf->ProductDistance(), c.pattern, [&](int i, char symbol, const SplineSample& s) {
            EXPECT_EQ(static_cast<size_t>(i), seen.size());
            seen.push_back(s.position.z);
            symbols += symbol;
        });
        ASSERT_EQ(seen.size(), c.at.size()) << c.pattern << " on " << c.length;
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.at[i], 1e-3f);
        EXPECT_EQ(symbols, c.pattern.substr(0, seen.size()));
    }
}

TEST_F(ShelvesTest, AnActiveShelfStocksItsSlotsAndMakesEachTheProductItStandsFor) {
    ProductShelf* shelf = Shelf("AB -C", {3.f, 1.f, 0.f});
    shelf->ActiveProduct = Ref<BaseProduct>(Resources::LoadTemplate("Gameplay/ShiningProduct")->GetComponent<BaseProduct>());
    GameObject* root = GameObject::Create("Static products");
    shelf->ConstructProducts(*root, pool);
    EXPECT_TRUE(Placed(shelf->GetTransform()).empty()) << "no product is an object before it is reached";
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
    ShelfStock* stock = shelf->Stock();
    ASSERT_NE(stock, nullptr);
    // Five symbols give four slots, as the blank is left out. Three of them are collectables with
    // a shine; '-' is the one without.
    ASSERT_EQ(stock->Slots().size(), 4u);
    // Each collectable's shine already stands where the product will be.
    int shines = 0;
    for (Transform* c : shelf->GetTransform().Children()) shines += c->GetGameObject().GetComponent<ParticleSystem>() ? 1 : 0;
    EXPECT_EQ(shines, 3);
    // The stock draws every slot's model: one item per part and material.
    DrawList list;
    const Camera& camera = *GameObject::Create("Camera")->AddComponent<Camera>();
    stock->Collect(list, camera);
    EXPECT_EQ(list.Items().size(), 4u);
    EXPECT_TRUE(list.Items()[0].material->EnableInstancing());
    EXPECT_TRUE(stock->CastShadows());

    // Names and places keep the position in the pattern, not in the stock: after the blank at 2
    // comes Product (3) at z = 3 * 2 = 6, though it is slot 2 of the stock.
    const char* names[] = {"Product (0)", "Product (1)", "Product (3)", "Product (4)"};
    const float z[] = {0.f, 2.f, 6.f, 8.f};
    std::vector<GameObject*> made;
    for (size_t i = 0; i < 4; ++i) {
        // Make takes the slot's index in the stock. From then on the object draws the product, so
        // the slot has to drop out of Collect or it would be drawn twice.
        BaseProduct* product = stock->Make(i);
        ASSERT_NE(product, nullptr);
        GameObject& go = product->GetGameObject();
        made.push_back(&go);
        EXPECT_EQ(go.Name(), names[i]);
        EXPECT_EQ(go.GetTransform().Parent(), &shelf->GetTransform());
        EXPECT_NEAR(Vec3::Distance(go.GetTransform().Position(), Vector3(3.f, 1.f, z[i])), 0.f, 1e-3f);
        // "-" takes the inactive template (here a knock-off product), live on an active shelf.
        EXPECT_EQ(go.GetComponent<ThrowableProduct>() != nullptr, i == 2) << i;
        EXPECT_EQ(go.GetComponent<CollectableProduct>() != nullptr, i != 2) << i;
        EXPECT_NE(go.GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(go.GetComponentInChildren<ParticleSystem>() != nullptr, i != 2) << "the shine moves in: " << i;
        auto* renderer = go.GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->SharedMaterial()->EnableInstancing());
        EXPECT_TRUE(renderer->CastShadows());
        EXPECT_EQ(stock->Make(i), product) << "made once";
    }
    list.Clear();
    stock->Collect(list, camera);
    EXPECT_TRUE(list.Items().empty()) << "products draw themselves";
    // One pooled copy per source material, shared by every product drawn with it.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(made[0]->GetComponentInChildren<MeshRenderer>()->SharedMaterial(),
              made[1]->GetComponentInChildren<MeshRenderer>()->SharedMaterial());
}

TEST_F(ShelvesTest, SensorsNearASlotMakeItAProductAndAnUntouchedOneGoesBackWhenTheyLeave) {
    ProductShelf* shelf = Shelf("AA", {3.f, 1.f, 0.f});
    shelf->ActiveProduct = Ref<BaseProduct>(Resources::LoadTemplate("Gameplay/ShiningProduct")->GetComponent<BaseProduct>());
    GameObject* root = GameObject::Create("Static products");
    shelf->ConstructProducts(*root, pool);
    ShelfStock* stock = shelf->Stock();
    ASSERT_NE(stock, nullptr);
    using State = ShelfStock::SlotState;
    // A box of size 1 around the given centre plays the part of a hand sensor; Feel takes a list
    // of such boxes.
    auto sensorAt = [](const Vector3& c) { return std::vector<Bounds>{Bounds(c, Vector3(1.f))}; };
    stock->Feel(sensorAt({0.f, 1.f, 0.f})); // 2.5 m from the first slot's box
    EXPECT_EQ(stock->StockedCount(), 2u);
    stock->Feel(sensorAt({1.5f, 1.f, 0.f})); // within a metre of it
    // Nearness is judged slot by slot: the second one lies 2 further along z and stays in the
    // stock.
    ASSERT_EQ(stock->Slots()[0].state, State::Live);
    EXPECT_EQ(stock->Slots()[1].state, State::Stocked);
    auto* product = dynamic_cast<CollectableProduct*>(stock->Slots()[0].product.Get());
    ASSERT_NE(product, nullptr);
    ParticleSystem* shine = product->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(shine, nullptr);
    // Still near (hysteresis), then gone: the product goes back into the stock.
    stock->Feel(sensorAt({1.f, 1.f, 0.f}));
    EXPECT_EQ(stock->Slots()[0].state, State::Live);
    stock->Feel(sensorAt({-2.f, 1.f, 0.f}));
    EXPECT_EQ(stock->Slots()[0].state, State::Stocked);
    // The state changes within Feel, but the product's object is looked for after a frame, which
    // gives its removal time to happen.
    Frame();
    EXPECT_TRUE(Placed(shelf->GetTransform()).empty());
    EXPECT_EQ(stock->Slots()[0].shine.Get(), shine) << "the same shine, back on the shelf";
    EXPECT_EQ(shine->GetTransform().Parent(), &shelf->GetTransform());
    EXPECT_TRUE(shine->IsPlaying());
    // A product taken is a product of its own for good.
    auto* runner = SpawnRunner();
    stock->Feel(sensorAt({1.5f, 1.f, 0.f}));
    auto* taken = dynamic_cast<CollectableProduct*>(stock->Slots()[0].product.Get());
    ASSERT_NE(taken, nullptr);
    // Once taken, the product belongs to the runner's pile. When the sensors leave, the slot must
    // not pull it back into the stock, or the cart would lose it.
    taken->Interact(*runner);
    stock->Feel(sensorAt({-20.f, 1.f, 0.f}));
    EXPECT_EQ(stock->Slots()[0].state, State::Taken);
    Frame();
    EXPECT_TRUE(taken->GetGameObject().IsAlive());
    EXPECT_EQ(runner->CollectedProductsScore(), 1);
    // What the bot may still take: the second slot, where it stands.
    std::vector<Vector3> left;
    stock->ForEachCollectable([&](const Vector3& p) { left.push_back(p); });
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(Vec3::Distance(left[0], Vector3(3.f, 1.f, 2.f)), 0.f, 1e-3f);
}

TEST_F(ShelvesTest, ADecorationShelfBecomesStaticGeometry) {
    // None of these patterns holds a letter, which is what would make the shelf active. Blanks
    // place nothing, so 2, 0 and 5 products come out.
    for (std::string pattern : {"- -", "   ", "-----"}) {
        ProductShelf* shelf = Shelf(pattern);
        ASSERT_FALSE(shelf->IsActive());
        GameObject* root = GameObject::Create("Static products");
        shelf->ConstructProducts(*root, pool);
        EXPECT_TRUE(Placed(shelf->GetTransform()).empty());
        auto placed = Placed(root->GetTransform());
        EXPECT_EQ(placed.size(), static_cast<size_t>(std::count(pattern.begin(), pattern.end(), '-')));
        // The placed objects keep their mesh but have no product, body or collider, so they cannot
        // be sensed or collected.
        for (Transform* t : placed) {
            GameObject& go = t->GetGameObject();
            EXPECT_EQ(go.GetComponent<BaseProduct>(), nullptr);
            EXPECT_EQ(go.GetComponent<Rigidbody>(), nullptr);
            EXPECT_EQ(go.GetComponent<Collider>(), nullptr);
            EXPECT_FALSE(go.GetComponentInChildren<MeshRenderer>()->CastShadows());
        }
    }
    ProductShelf* forced = Shelf("---");
    // The flag overrides the pattern: three '-' slots go into a stock instead of becoming
    // decoration, and the static root stays empty.
    forced->ForceActive = true;
    GameObject* root = GameObject::Create("Static products");
    forced->ConstructProducts(*root, pool);
    ASSERT_NE(forced->Stock(), nullptr);
    EXPECT_EQ(forced->Stock()->Slots().size(), 3u);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
}

TEST_F(ShelvesTest, TheBootstrapStocksEveryShelfAndBatchesTheDecoration) {
    for (BatchingMode mode : {BatchingMode::StaticBatching, BatchingMode::MeshCombine}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The bootstrap takes in the shelves it finds in the scene, so those of the previous mode
        // must be gone or the counts would double.
        World::Instance().Clear();
        // The three shelves give 3 collectables and 5 + 3 = 8 pieces of decoration, the totals
        // expected below.
        Shelf("AAA", {-2.f, 0.f, 0.f});
        Shelf("-----", {2.f, 0.f, 0.f});
        Shelf("- - -", {2.f, 1.f, 0.f});
        // A rack's fixed parts: batched with the decoration.
        GameObject* frame = GameObject::Create("Frame");
        frame->AddComponent<ShelfFrame>();
        GameObject* plank = GameObject::Create("Plank");
        plank->GetTransform().SetParent(&frame->GetTransform(), false);
        plank->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box());
        auto plankMaterial = std::make_shared<Material>();
        plankMaterial->SetColor(Color(0.2f, 0.8f, 0.4f, 1.f));
        plank->AddComponent<MeshRenderer>()->SetSharedMaterial(plankMaterial);
        auto* bootstrap = GameObject::Create("Shelves")->AddComponent<ProductShelfBootstrap>();
        // Must come before the frame, in which the bootstrap does its stocking and batching.
        bootstrap->SetMode(mode);
        Frame();
        EXPECT_EQ(frame->GetTransform().Parent(), &bootstrap->StaticObjectRoot()->GetTransform());
        GameObject* root = bootstrap->StaticObjectRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), "Static products");
        EXPECT_EQ(root->GetTransform().Parent(), &bootstrap->GetTransform());
        size_t collectables = 0;
        for (const auto& stock : bootstrap->Stocks())
            for (const auto& slot : stock->Slots()) collectables += slot.collectable ? 1 : 0;
        EXPECT_EQ(collectables, 3u);
        // Merging works from real objects, which stay behind under the root; static batching makes
        // none for the decoration.
        EXPECT_EQ(Placed(root->GetTransform()).size(), mode == BatchingMode::MeshCombine ? 8u : 0u);
        if (mode == BatchingMode::MeshCombine) {
            auto* merged = root->GetComponent<MeshFilter>();
            ASSERT_NE(merged, nullptr);
            // The merged parts have been switched off, so the search has to include inactive
            // children, which the true argument asks for.
            int perProduct = Placed(root->GetTransform())[0]->GetGameObject().GetComponentInChildren<MeshFilter>(true)
                                 ->SharedMesh()->VertexCount();
            int plankVertices = Primitives::Box()->VertexCount();
            EXPECT_EQ(merged->SharedMesh()->VertexCount(), 8 * perProduct + plankVertices);
            // One material for all, each part tinted with the colour of its own.
            auto* renderer = root->GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_TRUE(renderer->SharedMaterial()->VertexColors());
            const auto& vertices = merged->SharedMesh()->Vertices();
            // The plank comes last in the merged mesh, so the last vertex carries its colour.
            EXPECT_EQ(vertices.back().color, Color32::From(plankMaterial->GetColor()));
            EXPECT_FALSE(plank->ActiveSelf());
            for (Transform* t : Placed(root->GetTransform()))
                EXPECT_FALSE(t->GetGameObject().GetComponentInChildren<MeshFilter>(true)->GetGameObject().ActiveSelf());
        } else {
            // The decoration goes straight into the batch, no object made for
            // any of its products.
            int batched = 0;
            // The batch may be split over several objects, so vertices are summed over the
            // children whose name starts with the batch prefix.
            for (Transform* c : root->GetTransform().Children())
                if (c->GetGameObject().Name().rfind("Combined Mesh", 0) == 0)
                    batched += c->GetGameObject().GetComponent<MeshFilter>()->SharedMesh()->VertexCount();
            // Each part is batched with its coarse stand-in for the far end.
            auto withCoarse = [](const Mesh& m) { return m.VertexCount() + (m.Coarse() ? m.Coarse()->VertexCount() : 0); };
            int perProduct = withCoarse(*Resources::LoadTemplate("Gameplay/Throwable")->GetComponentInChildren<MeshFilter>(true)->SharedMesh());
            EXPECT_EQ(batched, 8 * perProduct + withCoarse(*Primitives::Box()));
            EXPECT_TRUE(plank->GetComponent<MeshRenderer>()->IsStaticBatched());
        }
    }
}

TEST_F(ShelvesTest, AKnockedOutProductFallsFreeOnceWithItsOwnSize) {
    auto* runner = SpawnRunner();
    auto* product = Collect(*runner, 1)[0];
    Settle();
    Transform& model = *product->GetTransform().Find("Model");
    EXPECT_NEAR(Vec3::Magnitude(model.LocalPosition()), 0.f, 1e-4f); // centred for the pile
    // Undoes what the pile did: the product leaves its parent and grows from 0.3 back to 1, its
    // model returns from the centre to 0.1 above it, and the body is handed over to physics.
    product->Drop();
    EXPECT_TRUE(product->IsDropped);
    EXPECT_FALSE(product->CanInteract());
    EXPECT_EQ(product->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(product->GetTransform().LossyScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(model.LocalPosition().y, 0.1f, 1e-4f);
    EXPECT_FALSE(product->Body()->IsKinematic());
    Frame();
    // Read after a frame of falling; an exact match after the second Drop shows that it neither
    // added a push nor reset the fall.
    Vector3 v = product->Body()->Velocity();
    product->Drop(); // a second knock does nothing
    EXPECT_EQ(product->Body()->Velocity(), v);
}

TEST_F(ShelvesTest, AKnockOffProductFallsBesideTheRunnerOnce) {
    auto* runner = SpawnRunner();
    auto* product = Spawn<ThrowableProduct>("Gameplay/Throwable", {-2.f, 1.2f, 4.f});
    Frame();
    ASSERT_TRUE(product->CanInteract());
    product->Interact(*runner);
    EXPECT_FALSE(product->CanInteract());
    EXPECT_TRUE(product->IsFalling());
    EXPECT_EQ(runner->CollectedProductsScore(), 0);
    // The fall lasts about one second, so this is its middle. The curve's control point is 1 above
    // the start, at 2.2, and 0.25 * 1.2 + 0.5 * 2.2 + 0.25 * 0 = 1.4 is the height expected below.
    Frames(30);
    // From (-2, 1.2, 4) it lands 1 unit toward the runner (at the origin) and 2
    // along its forward axis, on the floor: (-2 + 0.447, 0, 4 - 0.894 + 2).
    // Half-way it is on an arc 1 above its start, over the straight line.
    const Vector3 end(-1.5528f, 0.f, 5.1056f);
    EXPECT_LT(Vec3::Distance(product->GetTransform().Position(), Vector3(-1.7764f, 1.4f, 4.5528f)), 0.05f);
    Frames(31);
    EXPECT_FALSE(product->IsFalling());
    EXPECT_LT(Vec3::Distance(product->GetTransform().Position(), end), 0.05f);
    // A touch of the other hand while it falls (or after) starts nothing new.
    runner->GetTransform().Find("RightSensor")->GetGameObject().GetComponent<PlayerProductSensor>()->OnTriggerEnter(
        *product->GetComponent<Collider>());
    EXPECT_FALSE(product->IsFalling());
}

TEST_F(ShelvesTest, TakenProductsLeaveTheHandSensorsReach) {
    // The game's own layers and physics settings: the hand sensors feel the
    // products and shelves and nothing else.
    Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    ASSERT_TRUE(Layers::DefineFromResources());
    auto settings = Resources::ReadBytes("physics.json");
    ASSERT_TRUE(settings);
    Physics::ApplySettings(nlohmann::json::parse(settings->begin(), settings->end()), "physics.json");
    // Back to the test templates, since the runner and products below are loaded from there; the
    // layers and physics settings stay as applied.
    Resources::SetRoot(TROLLEON_TEST_FIXTURES "/resources");
    const int sensor = Layers::NameToLayer("Sensor"), loose = Layers::NameToLayer("LooseProduct");
    ASSERT_GE(sensor, 0);
    ASSERT_GE(loose, 0);
    // False means that the pair is not ignored, so the sensor does feel this layer; the second
    // loop asks for the opposite.
    for (const char* felt : {"Product", "Shelf"}) EXPECT_FALSE(Physics::GetIgnoreLayerCollision(sensor, Layers::NameToLayer(felt))) << felt;
    for (const char* unfelt : {"LooseProduct", "Obstacle", "Ground", "Player", "Default"})
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(sensor, Layers::NameToLayer(unfelt))) << unfelt;

    auto* runner = SpawnRunner();
    auto* collected = Product();
    auto* thrown = Spawn<ThrowableProduct>("Gameplay/Throwable", {-2.f, 1.2f, 4.f});
    Frame();
    const int onShelf = collected->GetGameObject().Layer();
    EXPECT_NE(onShelf, loose);
    // Both kinds move to a layer the sensors ignore as soon as they are touched, so a hand cannot
    // sense them again while they fly or fall.
    collected->Interact(*runner);
    thrown->Interact(*runner);
    EXPECT_EQ(collected->GetGameObject().Layer(), loose);
    EXPECT_EQ(thrown->GetGameObject().Layer(), loose);
    // Only the product's own object moves: its model keeps the camera's layer.
    EXPECT_EQ(collected->GetTransform().Find("Model")->GetGameObject().Layer(), 0);
}

TEST_F(ShelvesTest, TheFallArcIsAQuadraticCurveOverTheMidpoint) {
    // The third argument lifts the control point above the start's height: y = 1 + 2 = 3 over the
    // midpoint (2, 1) of x and z. At t = 0.5 the height is 0.25 * 1 + 0.5 * 3 + 0.25 * 0 = 1.75.
    Vector3 a(0.f, 1.f, 0.f), b(4.f, 0.f, 2.f);
    EXPECT_EQ(MathfHelper::LerpPosition(a, b, 2.f, 0.f), a);
    EXPECT_EQ(MathfHelper::LerpPosition(a, b, 2.f, 1.f), b);
    // (1-t)^2 a + 2(1-t)t c + t^2 b with c = (2, 3, 1)
    EXPECT_NEAR(Vec3::Distance(MathfHelper::LerpPosition(a, b, 2.f, 0.5f), Vector3(2.f, 1.75f, 1.f)), 0.f, 1e-5f);
}

} // namespace
