#include <gtest/gtest.h>



#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/finish/CashBox.h"
#include "game/gameplay/finish/VictoryGuy.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"
#include "game/gameplay/obstacles/ObstacleObject.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/services/Sound.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::Rgb;

namespace {

// The obstacle, checkout and coin templates side by side on a supermarket
// floor. With TROLLEON_KEEP_PICTURES set the picture is kept beside the test
// binary (obstacles_lineup.png).
class ObstacleLook : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(Layers::DefineFromResources());
    }
    GameObject* Place(const std::string& path, const Vector3& at, float yaw = 0.f) {
        GameObject* tpl = Resources::LoadTemplate(path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? Instantiate(*tpl, at, Quat::Euler(0.f, yaw, 0.f)) : nullptr;
    }
};

TEST_F(ObstacleLook, EveryTemplateDrawsWhereItStands) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    Shape("Floor", Primitives::Plane({30.f, 30.f}), Lit({0.86f, 0.86f, 0.82f, 1.f}), {0.f, 0.f, 4.f});
    struct Item {
        const char* path;
        Vector3 at;
        float yaw;
        float probeHeight; // where something of it must show
    };
    const Item items[] = {
        {"Obstacles/ShopperMan", {-3.f, 0.f, 0.f}, 200.f, 1.2f},
        {"Obstacles/ShopperWoman", {-1.8f, 0.f, 0.f}, 170.f, 1.2f},
        {"Obstacles/ShopperGranny", {-0.6f, 0.f, 0.f}, 185.f, 1.1f},
        {"Obstacles/ShopperClerk", {0.6f, 0.f, 0.f}, 160.f, 1.2f},
        {"Obstacles/ExplosiveBarrel", {1.8f, 0.f, 0.f}, 0.f, 0.5f},
        {"Obstacles/CanPyramid", {3.1f, 0.f, 0.f}, 0.f, 0.3f},
        {"Obstacles/PromoStandee", {-3.6f, 0.f, 2.5f}, 200.f, 1.f},
        {"Obstacles/BoxStack", {-2.f, 0.f, 3.f}, 0.f, 0.4f},
        {"Obstacles/SalonDoor", {1.2f, 0.f, 3.5f}, 0.f, 1.15f},
        {"Obstacles/HangingSign", {-1.f, 0.f, 2.f}, 0.f, 2.2f},
        {"Finish/Checkout", {4.2f, 0.f, 2.5f}, 0.f, 0.6f},
        {"Objects/Loot/Coin", {0.f, 0.35f, -1.5f}, 0.f, 0.f},
    };
    for (const Item& it : items) Place(it.path, it.at, it.yaw);
    Place("Finish/FinishLine", {0.f, 0.f, 6.5f});
    Sun({50.f, 150.f, 0.f});
    Camera* cam = MakeCamera({0.f, 3.4f, -7.5f}, {0.3f, 1.1f, 1.5f}, 720, 480, sky);
    cam->SetFieldOfView(50.f);
    Frames(3);
    Picture p = Draw(*cam);
    Keep(p, "obstacles_lineup");
    if (std::getenv("TROLLEON_CLOSEUP")) {
        Camera* close = MakeCamera({-1.2f, 1.6f, -2.6f}, {-1.2f, 1.f, 0.f}, 720, 480, sky);
        close->SetFieldOfView(45.f);
        Keep(Draw(*close), "obstacles_closeup");
    }
    for (const Item& it : items) {
        SCOPED_TRACE(it.path);
        Vector3 v = cam->WorldToViewportPoint(it.at + Vector3(0.f, it.probeHeight, 0.f));
        ASSERT_GT(v.z, 0.f);
        int x = static_cast<int>(v.x * static_cast<float>(p.width)), y = static_cast<int>(v.y * static_cast<float>(p.height));
        Rgb c = Mean(p, x - 1, y - 1, x + 2, y + 2);
        float skyDiff = std::fabs(c.r - sky.r) + std::fabs(c.g - sky.g) + std::fabs(c.b - sky.b);
        float floorDiff = std::fabs(c.r - 0.86f) + std::fabs(c.g - 0.86f) + std::fabs(c.b - 0.82f);
        EXPECT_GT(std::min(skyDiff, floorDiff), 0.08f) << "at " << x << "," << y;
    }
}

} // namespace

namespace {

// A shopper a quarter of a second after the runner's hit: falling limp along
// the push, the hit effect around its head (shopper_knocked_over.png).
TEST_F(ObstacleLook, AShopperFallsOverAsARagdoll) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    GameObject* floor = Shape("Floor", Primitives::Plane({30.f, 30.f}), Lit({0.86f, 0.86f, 0.82f, 1.f}), {0.f, 0.f, 0.f});
    auto* box = floor->AddComponent<BoxCollider>();
    box->SetSize({30.f, 1.f, 30.f});
    box->SetCenter({0.f, -0.5f, 0.f});
    GameObject* shopper = Place("Obstacles/ShopperMan", {0.f, 0.f, 0.f}, 180.f);
    auto* obstacle = shopper->GetComponent<game::ObstacleCharacter>();
    Sun({50.f, 150.f, 0.f});
    Camera* cam = MakeCamera({-2.6f, 1.7f, -1.2f}, {0.f, 0.8f, 0.6f}, 720, 480, sky);
    cam->SetFieldOfView(50.f);
    Frames(5, 0.02f);
    Vector3 headBefore = shopper->GetTransform().Find("Model/Hips/Spine/Chest/Head")->Position();
    obstacle->Ragdollize(Vec3::forward);
    obstacle->PlayVFX();
    Frames(13, 0.02f);
    Picture p = Draw(*cam);
    Keep(p, "shopper_knocked_over");
    Frames(150, 0.02f);
    Vector3 headAfter = shopper->GetTransform().Find("Model/Hips/Spine/Chest/Head")->Position();
    EXPECT_LT(headAfter.y, 0.6f);          // lying on the floor
    EXPECT_GT(headAfter.z, headBefore.z);  // fell along the push
    Camera* after = MakeCamera(headAfter + Vector3(-2.2f, 1.6f, -1.6f), headAfter, 720, 480, sky);
    after->SetFieldOfView(50.f);
    Keep(Draw(*after), "shopper_lying");
}

} // namespace

namespace {

// The runner's pile thrown out over the checkout, the shopper there knocked
// over (checkout_throw.png); and a sale sign swinging through a tall pile
// (hanging_sign_hit.png).
class RunLook : public ObstacleLook {
protected:
    void SetUp() override {
        ObstacleLook::SetUp();
        if (IsSkipped()) return;
        game::Sound::Init();
        GameObject* floor = Shape("Floor", Primitives::Plane({40.f, 60.f}), Lit({0.86f, 0.86f, 0.82f, 1.f}), {0.f, 0.f, 10.f});
        floor->SetLayer(Layers::NameToLayer("Ground"));
        auto* box = floor->AddComponent<BoxCollider>();
        box->SetSize({40.f, 1.f, 60.f});
        box->SetCenter({0.f, -0.5f, 0.f});
        Sun({50.f, 150.f, 0.f});
    }
    game::PlayerCharacter* Runner(const Vector3& at, int products) {
        GameObject* player = Place("Gameplay/PlayerCharacter", at);
        auto* runner = player->GetComponent<game::PlayerCharacter>();
        Frames(2, 0.02f);
        const char* kinds[] = {"Products/CerealRed", "Products/JuiceOrange", "Products/BottleWater", "Products/Apple",
                               "Products/MilkJug", "Products/SodaGreen", "Products/CerealBlue"};
        for (int i = 0; i < products; ++i) {
            GameObject* p = Place(kinds[i % 7], at + Vector3(0.9f, 1.f, 1.f));
            p->GetComponent<game::CollectableProduct>()->Interact(*runner);
            Frames(3, 0.02f);
        }
        Frames(60, 0.02f);
        return runner;
    }
};

TEST_F(RunLook, ThePileFliesOverTheCheckout) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    GameObject* checkout = Place("Finish/Checkout", {0.f, 0.f, 10.f});
    GameObject* shopper = Place("Finish/VictoryShopper", {0.f, 0.f, 12.f}, 180.f);
    game::PlayerCharacter* runner = Runner({0.f, 0.f, 6.f}, 14);
    runner->MoveToCashBox(*checkout->GetComponent<game::CashBox>(), [] {});
    Frames(25 + 30, 0.02f);
    Camera* cam = MakeCamera({3.6f, 3.0f, 6.5f}, {-0.2f, 1.0f, 11.f}, 720, 480, sky);
    cam->SetFieldOfView(50.f);
    Keep(Draw(*cam), "checkout_throw");
    Frames(60, 0.02f);
    EXPECT_TRUE(shopper->GetComponent<game::VictoryGuy>()->IsRagdolled());
    Keep(Draw(*cam), "checkout_after");
}

TEST_F(RunLook, ASaleSignSwingsThroughATallPile) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    GameObject* sign = Place("Obstacles/HangingSign", {0.f, 0.f, 8.f});
    game::PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 24);
    int before = runner->CollectedProductsScore();
    Transform& t = runner->GetTransform();
    Camera* cam = MakeCamera({4.5f, 2.6f, 4.5f}, {0.f, 2.2f, 8.f}, 720, 480, sky);
    cam->SetFieldOfView(50.f);
    for (int i = 0; i < 75; ++i) {
        t.SetPosition(t.Position() + Vector3(0.f, 0.f, 0.1f));
        Frame(0.02f);
    }
    Keep(Draw(*cam), "hanging_sign_hit");
    EXPECT_LT(runner->CollectedProductsScore(), before);
    (void)sign;
}

} // namespace

namespace {

// A barrel blowing up and a stack of boxes bursting as the runner hits them
// (barrel_and_stack_hit.png).
TEST_F(RunLook, ABarrelBlowsUpAndAStackBursts) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    Place("Obstacles/ExplosiveBarrel", {-0.9f, 0.f, 4.f});
    GameObject* stack = Place("Obstacles/BoxStack", {1.2f, 0.f, 5.f});
    game::PlayerCharacter* runner = Runner({0.f, 0.f, 0.f}, 12);
    Transform& t = runner->GetTransform();
    Camera* cam = MakeCamera({3.5f, 2.6f, 1.5f}, {0.f, 1.0f, 4.5f}, 720, 480, sky);
    cam->SetFieldOfView(55.f);
    for (int i = 0; i < 18; ++i) { // up to the barrel
        t.SetPosition(t.Position() + Vector3(-0.05f, 0.f, 0.14f));
        Frame(0.02f);
    }
    Frames(4, 0.02f);
    Keep(Draw(*cam), "barrel_hit");
    for (int i = 0; i < 18; ++i) { // across to the stack
        t.SetPosition(t.Position() + Vector3(0.12f, 0.f, 0.1f));
        Frame(0.02f);
    }
    Frames(6, 0.02f);
    Keep(Draw(*cam), "stack_hit");
    EXPECT_TRUE(stack->GetComponent<game::ObstacleObject>()->IsCollided);
}

} // namespace
