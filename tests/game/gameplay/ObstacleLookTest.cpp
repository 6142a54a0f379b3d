/*
 * Draws obstacle templates off screen and judges them by pixels and by body positions. The first
 * test lines the templates up and checks that each one shows at a chosen point against sky and
 * floor. The second knocks a shopper over and checks that its head ends low and further along the
 * push. Both keep pictures for looking at by eye, and both need the resource root and layers set
 * up before any template is placed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"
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
        // A skip inside the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(Layers::DefineFromResources());
    }
    GameObject* Place(const std::string& path, const Vector3& at, float yaw = 0.f) {
        GameObject* tpl = Resources::LoadTemplate(path);
        // This expectation records the failure without ending the test, so a missing template
        // gives null instead of being dereferenced.
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? Instantiate(*tpl, at, Quat::Euler(0.f, yaw, 0.f)) : nullptr;
    }
};

TEST_F(ObstacleLook, EveryTemplateDrawsWhereItStands) {
    const Color sky{0.62f, 0.8f, 0.95f, 1.f};
    // The floor's colour is written out again in floorDiff below; the two have to change together.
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
        // The probe point is the item's position raised by its probe height. A positive z means it
        // lies in front of the camera, without which the pixel below would mean nothing.
        Vector3 v = cam->WorldToViewportPoint(it.at + Vector3(0.f, it.probeHeight, 0.f));
        ASSERT_GT(v.z, 0.f);
        // Viewport coordinates are fractions of the picture: x 0.5 on a width of 720 gives pixel
        // 360.
        int x = static_cast<int>(v.x * static_cast<float>(p.width)), y = static_cast<int>(v.y * static_cast<float>(p.height));
        Rgb c = Mean(p, x - 1, y - 1, x + 2, y + 2);
        float skyDiff = std::fabs(c.r - sky.r) + std::fabs(c.g - sky.g) + std::fabs(c.b - sky.b);
        float floorDiff = std::fabs(c.r - 0.86f) + std::fabs(c.g - 0.86f) + std::fabs(c.b - 0.82f);
        // The smaller difference has to pass, so the patch must differ from both backgrounds. A
        // patch 0.5 from the sky but only 0.03 from the floor fails.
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
    // Gives the body something to land on: a box one unit high centred at -0.5 has its top at y 0,
    // level with the drawn plane.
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
    // 13 frames of 0.02 s are 0.26 s, the moment the picture is meant to show.
    Frames(13, 0.02f);
    Picture p = Draw(*cam);
    Keep(p, "shopper_knocked_over");
    // Three more seconds let the body come to rest before the head is measured.
    Frames(150, 0.02f);
    Vector3 headAfter = shopper->GetTransform().Find("Model/Hips/Spine/Chest/Head")->Position();
    EXPECT_LT(headAfter.y, 0.6f);          // lying on the floor
    EXPECT_GT(headAfter.z, headBefore.z);  // fell along the push
    // Aimed from the measured head position, since the place where a ragdoll ends up is not known
    // beforehand.
    Camera* after = MakeCamera(headAfter + Vector3(-2.2f, 1.6f, -1.6f), headAfter, 720, 480, sky);
    after->SetFieldOfView(50.f);
    Keep(Draw(*after), "shopper_lying");
}

} // namespace
