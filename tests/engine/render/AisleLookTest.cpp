// A stretch of supermarket aisle as a level shows it from the play camera,
// under the game's lighting template: floor, shelves full of products on both sides, the cart with its
// pile, an obstacle, fog down the aisle and the sun's shadows. Checks what
// the eye would: lit faces bright and coloured, a shadow under the cart,
// the far end fading into the fog, and a draw-call bill a phone can pay.
// TROLLEON_KEEP_PICTURES=1 keeps the picture (aisle.png beside the tests).
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::RenderTest;
using testing_support::Rgb;

namespace {

class AisleLook : public RenderTest {
protected:
    static constexpr float LENGTH = 60.f;

    GameObject* Put(const std::string& name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                    const Vector3& pos, const Vector3& scale, GameObject* parent = nullptr) {
        GameObject* go = Shape(name, mesh, mat, pos);
        go->GetTransform().SetLocalScale(scale);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform());
        return go;
    }

    // Builds the aisle; returns the screen camera (portrait, like a phone).
    Camera* Build() {
        // The game's own lighting: sun, ambient and fog.
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        GameObject* lighting = Resources::LoadTemplateOrThrow("Environment/Supermarket");
        Instantiate(*lighting);
        const EnvironmentValues& env = RenderSettings::Current();
        EXPECT_TRUE(env.fog);

        auto floorMat = Lit({0.62f, 0.64f, 0.68f, 1.f});
        auto shelfMat = Lit({0.78f, 0.78f, 0.76f, 1.f});
        auto cartMat = Lit({0.25f, 0.55f, 0.95f, 1.f});
        auto barrelMat = Lit({0.95f, 0.25f, 0.20f, 1.f});
        std::vector<std::shared_ptr<Material>> products;
        for (const Color& c : {Color{0.95f, 0.30f, 0.30f, 1}, Color{0.35f, 0.80f, 0.35f, 1}, Color{0.30f, 0.55f, 0.95f, 1},
                               Color{0.98f, 0.80f, 0.25f, 1}, Color{0.95f, 0.55f, 0.80f, 1}, Color{0.98f, 0.60f, 0.20f, 1}}) {
            auto m = Lit(c);
            m->SetEnableInstancing(true);
            products.push_back(m);
        }
        std::shared_ptr<Mesh> shapes[] = {Primitives::Shared(PrimitiveType::Box),
                                          Primitives::Shared(PrimitiveSpec{PrimitiveType::Cylinder, Vector3(1.f), 0.5f, 1.f,
                                                                           0.15f, 12, 12, 1}),
                                          Primitives::Shared(PrimitiveSpec{PrimitiveType::RoundedBox, Vector3(1.f), 0.12f, 1.f,
                                                                           0.15f, 2, 12, 1})};

        Put("Floor", Primitives::Plane({8.f, LENGTH + 20.f}, 1), floorMat, {0, 0, LENGTH / 2.f}, Vector3(1.f));
        GameObject* statics = GameObject::Create("Shelves");
        for (int side = -1; side <= 1; side += 2) {
            float x = side * 3.f;
            Put("Back", shapes[0], shelfMat, {x + side * 0.45f, 1.2f, LENGTH / 2.f}, {0.1f, 2.4f, LENGTH}, statics);
            for (int level = 0; level < 4; ++level) {
                float y = 0.15f + level * 0.6f;
                Put("Board", shapes[0], shelfMat, {x, y, LENGTH / 2.f}, {1.f, 0.05f, LENGTH}, statics);
                // Products shoulder to shoulder on each board.
                for (int slot = 0; slot < static_cast<int>(LENGTH / 0.3f); ++slot) {
                    int k = (slot / 4 + level * 2 + (side > 0 ? 1 : 0)) % 6;
                    float h = 0.3f + 0.08f * static_cast<float>((slot + level) % 3);
                    Put("Product", shapes[static_cast<size_t>(k % 3)], products[static_cast<size_t>(k)],
                        {x - side * 0.1f, y + 0.025f + h / 2.f, 0.15f + slot * 0.3f}, {0.24f, h, 0.24f}, statics)
                        ->GetComponent<MeshRenderer>()
                        ->SetCastShadows(false);
                }
            }
        }
        _batches = StaticBatching::Combine(*statics);

        // The cart, its pile and an obstacle ahead on the track.
        Put("Cart", Primitives::Shared(PrimitiveType::RoundedBox), cartMat, {0, 0.45f, 3.f}, {0.9f, 0.6f, 1.2f});
        for (int i = 0; i < 30; ++i) {
            float a = i * 0.9f, r = 0.28f;
            Put("Pile", shapes[static_cast<size_t>(i % 3)], products[static_cast<size_t>(i % 6)],
                {std::sin(a) * r, 0.85f + i * 0.045f, 3.f + std::cos(a) * r}, {0.22f, 0.3f, 0.22f});
        }
        Put("Barrel", Primitives::Shared(PrimitiveType::Cylinder), barrelMat, {1.f, 0.5f, 9.f}, {0.7f, 1.f, 0.7f});
        GameObject* shine = Instantiate(*Resources::LoadTemplateOrThrow("Effects/ProductShine"));
        shine->GetTransform().SetPosition({-1.2f, 1.f, 7.f});
        shine->GetComponent<ParticleSystem>()->Simulate(0.6f);

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform().SetPosition({0, 3.6f, -1.5f});
        camGo->GetTransform().LookAt({0, 0.8f, 8.f});
        Camera* cam = camGo->AddComponent<Camera>();
        cam->SetTargetTexture(std::make_shared<RenderTexture>(270, 480));
        cam->SetBackgroundColor(env.fogColor);
        cam->SetFieldOfView(60.f);
        cam->SetFarClipPlane(70.f);
        return cam;
    }

    int _batches = 0;
};

TEST_F(AisleLook, DenseAisleIsBrightFoggedShadowedAndCheapToDraw) {
    Camera* cam = Build();
    Picture p = Draw(*cam);
    Keep(p, "aisle");
    const RenderStats& st = RenderSystem::LastFrameStats();
    // About 1,600 shelf products and 30 on the pile.
    EXPECT_LE(st.drawCalls, 60) << st.Describe();
    EXPECT_GT(_batches, 0);

    const Color fog = RenderSettings::Current().fogColor;
    const Vector3 fogRgb{fog.r, fog.g, fog.b};
    auto toPixel = [&](const Vector3& world) {
        Vector3 v = cam->WorldToViewportPoint(world);
        return std::pair<int, int>{static_cast<int>(v.x * p.width), static_cast<int>(v.y * p.height)};
    };
    auto around = [&](const Vector3& world, int r = 2) {
        auto [x, y] = toPixel(world);
        EXPECT_TRUE(x >= r && y >= r && x + r < p.width && y + r < p.height) << "out of view: " << x << ", " << y;
        x = std::clamp(x, r, p.width - r - 1);
        y = std::clamp(y, r, p.height - r - 1);
        return Mean(p, x - r, y - r, x + r + 1, y + r + 1);
    };
    // The cart's lit top is clearly its own blue, not washed out or murky.
    Rgb cart = around({0.f, 0.76f, 2.7f});
    EXPECT_GT(cart.b, cart.r + 0.25f);
    EXPECT_GT(cart.b, 0.6f);
    // The floor near the camera is bright; the sun throws the cart's shadow
    // on it, away from the sun (which shines toward -x and +z).
    Rgb openFloor = around({1.5f, 0.f, 2.5f});
    Rgb shadowFloor = around({-0.75f, 0.f, 3.8f});
    EXPECT_GT(openFloor.Luma(), 0.6f);
    EXPECT_LT(shadowFloor.Luma(), openFloor.Luma() * 0.85f);
    // Products on the sunny shelf show their colours.
    Rgb product = around({-2.8f, 0.9f, 12.15f}, 1); // the middle of a product's front
    EXPECT_GT(std::max({product.r, product.g, product.b}) - std::min({product.r, product.g, product.b}), 0.3f);
    // Down the aisle everything melts into the fog colour.
    Rgb far = around({0.f, 0.f, 50.f}, 1);
    EXPECT_NEAR(far.r, fogRgb.x, 0.06f);
    EXPECT_NEAR(far.b, fogRgb.z, 0.06f);
}

} // namespace
