#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::RenderTest;
using testing_support::Rgb;

class SceneRender : public RenderTest {
protected:
    // Looks straight down at the origin, 4 x 4 units on 128 x 128 pixels
    // (32 pixels a unit); +x to the right, +z up the picture.
    Camera* TopDown(int size = 128) {
        Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0}, size, size, {0.2f, 0.3f, 0.5f, 1.f});
        cam->GetTransform().SetEulerAngles({90, 0, 0});
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(2.f);
        return cam;
    }
    // Pixels in row y whose colour is near `c`.
    static int CountInRow(const Picture& p, int y, const Rgb& c) {
        int n = 0;
        for (int x = 0; x < p.width; ++x) {
            Rgb q = At(p, x, y);
            if (std::fabs(q.r - c.r) < 0.1f && std::fabs(q.g - c.g) < 0.1f && std::fabs(q.b - c.b) < 0.1f) ++n;
        }
        return n;
    }
};

TEST_F(SceneRender, LitBoxCastsShadowOnPlaneAndTheSwitchesWork) {
    struct Case {
        bool cast, receive, expectShadow;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cast " << c.cast << " receive " << c.receive);
        ResetAll();
        GameObject* floor = Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0});
        floor->GetComponent<MeshRenderer>()->SetReceiveShadows(c.receive);
        GameObject* box = Shape("Box", Primitives::Box(), Lit({0.9f, 0.15f, 0.15f, 1.f}), {0, 0.5f, 0});
        box->GetComponent<MeshRenderer>()->SetCastShadows(c.cast);
        Sun({50.f, 0.f, 0.f}); // shines down and toward +z: the shadow lies up the picture
        Camera* cam = TopDown();
        Picture p = Draw(*cam);
        Keep(p, "shadow_" + std::to_string(c.cast) + std::to_string(c.receive));
        Rgb top = Mean(p, 54, 54, 74, 74);          // the box's top face
        EXPECT_GT(top.r, 2.f * top.g);
        Rgb shadowed = Mean(p, 54, 86, 74, 96);     // floor at z 0.7..1.0, behind the box
        Rgb lit = Mean(p, 54, 20, 74, 30);          // floor in front of it
        EXPECT_GT(lit.Luma(), 0.6f);
        if (c.expectShadow) {
            EXPECT_LT(shadowed.Luma(), lit.Luma() * 0.85f);
        } else {
            EXPECT_NEAR(shadowed.Luma(), lit.Luma(), 0.02f);
        }
        // Past the shadow's end (z = 0.5 + 1 / tan 50° ≈ 1.34) the floor is lit again.
        EXPECT_NEAR(Mean(p, 54, 112, 74, 120).Luma(), lit.Luma(), 0.02f);
    }
}

TEST_F(SceneRender, RenderTextureShownOnAQuadDrawsFirst) {
    // Camera A sees only a green box and draws into a texture; a screen camera
    // with a lower depth shows that texture on a quad.
    Shape("Box", Primitives::Box({4, 4, 1}), Unlit({0.1f, 0.9f, 0.1f, 1.f}), {100, 0, 5});
    Camera* a = MakeCamera({100, 0, 0}, {100, 0, 5}, 64, 64, {0.f, 0.f, 0.f, 1.f});
    a->SetDepth(5.f);
    auto screenMat = Unlit(Color::White());
    screenMat->SetMainTexture(a->TargetTexture());
    Shape("Screen", Primitives::Quad({2, 2}), screenMat, {0, 0, 5});
    GameObject* camGo = GameObject::Create("Main");
    camGo->GetTransform().SetPosition({0, 0, 0});
    auto* main = camGo->AddComponent<Camera>();
    main->SetDepth(-10.f);
    main->SetBackgroundColor({0.9f, 0.1f, 0.1f, 1.f});
    main->SetOrthographic(true);
    main->SetOrthographicSize(2.f); // the quad covers the middle half
    RenderSystem::RenderFrame();
    Picture p = Screenshot::Capture();
    Keep(p, "render_texture_quad");
    ASSERT_GT(p.width, 0);
    Rgb centre = Mean(p, p.width / 2 - 8, p.height / 2 - 8, p.width / 2 + 8, p.height / 2 + 8);
    EXPECT_GT(centre.g, 0.8f);
    EXPECT_LT(centre.r, 0.2f);
    Rgb corner = Mean(p, 2, 2, 12, 12);
    EXPECT_GT(corner.r, 0.8f);
    EXPECT_EQ(RenderSystem::LastFrameStats().cameras, 2);
}

TEST_F(SceneRender, OrthographicKeepsSizesPerspectiveShrinksDistance) {
    const Rgb red{0.9f, 0.1f, 0.1f}, blue{0.1f, 0.1f, 0.9f};
    Shape("Near", Primitives::Box(), Unlit({red.r, red.g, red.b, 1.f}), {-1.f, 0, 4});
    Shape("Far", Primitives::Box(), Unlit({blue.r, blue.g, blue.b, 1.f}), {1.f, 0, 10});
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 200, 100);
    cam->SetFieldOfView(40.f);
    Picture persp = Draw(*cam);
    Keep(persp, "framing_perspective");
    int nearW = CountInRow(persp, 50, red), farW = CountInRow(persp, 50, blue);
    // Width on screen goes as 1 / depth (front faces at 3.5 and 9.5).
    ASSERT_GT(farW, 0);
    EXPECT_NEAR(static_cast<float>(nearW) / static_cast<float>(farW), 9.5f / 3.5f, 0.35f);
    EXPECT_GT(Mean(persp, 0, 40, 100, 60).r, Mean(persp, 100, 40, 200, 60).r); // -x on the left

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(2.f);
    Picture ortho = Draw(*cam);
    Keep(ortho, "framing_orthographic");
    nearW = CountInRow(ortho, 50, red);
    farW = CountInRow(ortho, 50, blue);
    EXPECT_NEAR(nearW, 25, 1); // 1 unit of a 4-unit-high, 8-unit-wide view
    EXPECT_NEAR(farW, nearW, 1);
}

TEST_F(SceneRender, CullingMaskAndFrustumDecideWhatIsDrawn) {
    Layers::Define(8, "UI_FX");
    GameObject* fx = Shape("Fx", Primitives::Box(), Unlit({0.1f, 0.9f, 0.1f, 1.f}), {1.5f, 0, 4});
    fx->SetLayer(8);
    Shape("World", Primitives::Box(), Unlit({0.9f, 0.1f, 0.1f, 1.f}), {-1.5f, 0, 4});
    Shape("Behind", Primitives::Box(), Unlit({0.1f, 0.1f, 0.9f, 1.f}), {0, 0, -5});
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 96, 64);
    struct Case {
        int mask;
        bool red, green;
    } cases[] = {{Layers::ALL, true, true}, {1 << 0, true, false}, {1 << 8, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        cam->SetCullingMask({c.mask});
        Picture p = Draw(*cam);
        Rgb left = Mean(p, 23, 28, 31, 36), right = Mean(p, 65, 28, 73, 36);
        EXPECT_EQ(left.r > 0.5f, c.red);
        EXPECT_EQ(right.g > 0.5f, c.green);
        const RenderStats& st = RenderSystem::LastFrameStats();
        EXPECT_EQ(st.visibleRenderers, (c.red ? 1 : 0) + (c.green ? 1 : 0));
        // Two small boxes of one look share a merged draw.
        EXPECT_EQ(st.drawCalls, c.red || c.green ? 1 : 0);
        if (c.mask & 1) {
            EXPECT_EQ(st.culledRenderers, 1); // the box behind the camera
        }
    }
    // Moving the hidden box (or its parent) into view brings it back.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* behind = nullptr;
    for (Renderer* r : RenderSystem::Renderers())
        if (r->GetGameObject().Name() == "Behind") behind = &r->GetGameObject();
    ASSERT_NE(behind, nullptr);
    behind->GetTransform().SetParent(&holder->GetTransform());
    cam->SetCullingMask({Layers::ALL});
    Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().culledRenderers, 1);
    holder->GetTransform().SetPosition({0, 0, 9});
    Picture p = Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().culledRenderers, 0);
    EXPECT_GT(Mean(p, 44, 28, 52, 36).b, 0.5f);
    Layers::Define(8, "");
}

TEST_F(SceneRender, StaticBatchingDrawsAThousandChildrenInOneCallAndLooksTheSame) {
    auto mat = Lit({0.3f, 0.6f, 0.9f, 1.f});
    GameObject* root = GameObject::Create("Static products");
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Shape("P", Primitives::Shared(PrimitiveType::Box), mat,
                               {static_cast<float>(i % 10) * 0.4f - 2.f, static_cast<float>(i / 100) * 0.4f,
                                static_cast<float>((i / 10) % 10) * 0.4f + 3.f});
        go->GetTransform().SetLocalScale(Vector3(0.3f));
        go->GetTransform().SetParent(&root->GetTransform());
    }
    GameObject* sunGo = GameObject::Create("Sun");
    sunGo->GetTransform().SetEulerAngles({40, 20, 0});
    sunGo->AddComponent<Light>()->SetShadows(LightShadows::None);
    Camera* cam = MakeCamera({0, 3, -3}, {0, 1.5f, 5}, 128, 96);
    RenderSystem::SetMergingEnabled(false);
    Picture before = Draw(*cam);
    RenderSystem::SetMergingEnabled(true);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1000);

    // The grid starts at the products' corner: one area, drawn by one batch
    // and casting from a second, shadow-only one.
    EXPECT_EQ(StaticBatching::Combine(*root), 2);
    Picture after = Draw(*cam);
    Keep(after, "static_batch");
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(RenderSystem::LastFrameStats().staticBatches, 1);
    int differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i)
        if (std::abs(static_cast<int>(before.rgba[i]) - static_cast<int>(after.rgba[i])) > 3) ++differing;
    EXPECT_LT(differing, 20);
    // Combining again finds nothing new.
    EXPECT_EQ(StaticBatching::Combine(*root), 0);
}

TEST_F(SceneRender, ALongStaticBatchDrawsTheStretchInViewAndItsFarEndCoarse) {
    // A row of rounded boxes 120 m long; the camera at its start sees 50 m.
    auto mat = Lit({0.9f, 0.5f, 0.2f, 1.f});
    GameObject* root = GameObject::Create("Shelf row");
    PrimitiveSpec box = PrimitiveSpec::Defaults(PrimitiveType::RoundedBox);
    box.size = Vector3(0.3f);
    box.radius = 0.05f;
    box.segments = 2;
    auto mesh = Primitives::Shared(box);
    ASSERT_TRUE(mesh->Coarse());
    for (int i = 0; i < 120; ++i) {
        GameObject* go = Shape("P", mesh, mat, {i % 2 ? 0.6f : -0.6f, 0.3f, static_cast<float>(i)});
        go->GetTransform().SetParent(&root->GetTransform());
    }
    Sun({40, 20, 0}, LightShadows::None);
    Camera* cam = MakeCamera({0, 1.2f, -3}, {0, 0.3f, 20}, 128, 96);
    cam->SetFarClipPlane(50.f);
    RenderSystem::SetMergingEnabled(false);
    Picture before = Draw(*cam);
    RenderSystem::SetMergingEnabled(true);

    EXPECT_EQ(StaticBatching::Combine(*root), 2);
    Picture after = Draw(*cam);
    Keep(after, "static_batch_row");
    const RenderStats& st = RenderSystem::LastFrameStats();
    // The pieces within 20 m (about 20 boxes) in full, those up to the far
    // plane (about 28 more) coarse, the rest not at all.
    EXPECT_EQ(st.drawCalls, 2);
    const int fine = mesh->TriangleCount(), coarse = mesh->Coarse()->TriangleCount();
    EXPECT_GE(st.staticTriangles, 16 * fine + 20 * coarse);
    EXPECT_LE(st.staticTriangles, 28 * fine + 36 * coarse);
    int differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i)
        if (std::abs(static_cast<int>(before.rgba[i]) - static_cast<int>(after.rgba[i])) > 24) ++differing;
    EXPECT_LT(differing, 40);

    // Turned away from the row, nothing of it is drawn.
    cam->GetTransform().LookAt({0, 0.3f, -30});
    Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 0);
}

TEST_F(SceneRender, InstancedMaterialDrawsEqualMeshesInOneCall) {
    auto mat = Lit({0.9f, 0.7f, 0.2f, 1.f});
    mat->SetEnableInstancing(true);
    for (int i = 0; i < 300; ++i)
        Shape("I", Primitives::Shared(PrimitiveType::Sphere), mat,
              {static_cast<float>(i % 20) * 0.5f - 5.f, static_cast<float>(i / 20) * 0.5f - 3.5f, 10.f})
            ->GetTransform()
            .SetLocalScale({0.4f, 0.3f, 0.4f});
    GameObject* sunGo = GameObject::Create("Sun");
    sunGo->GetTransform().SetEulerAngles({30, -30, 0});
    sunGo->AddComponent<Light>()->SetShadows(LightShadows::None);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10}, 128, 96);
    Picture inst = Draw(*cam);
    Keep(inst, "instanced");
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(RenderSystem::LastFrameStats().instances, 300);
    RenderSystem::SetInstancingEnabled(false);
    RenderSystem::SetMergingEnabled(false);
    Picture single = Draw(*cam);
    RenderSystem::SetInstancingEnabled(true);
    RenderSystem::SetMergingEnabled(true);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 300);
    int differing = 0;
    for (size_t i = 0; i < inst.rgba.size(); ++i)
        if (std::abs(static_cast<int>(inst.rgba[i]) - static_cast<int>(single.rgba[i])) > 3) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(SceneRender, SpriteShowsItsPictureUnmirroredAndFacesTheCamera) {
    auto* sprite = GameObject::Create("Poster")->AddComponent<SpriteRenderer>();
    sprite->GetTransform().SetPosition({0, 0, 5});
    sprite->SetSprite(Resources::LoadShared<Texture2D>("Render/Swatches"));
    sprite->Sprite()->SetFilter(FilterMode::Point);
    sprite->SetSize({4, 2});
    sprite->SetBillboard(BillboardMode::Full);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 80, 40);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1.f); // exactly the sprite
    Picture p = Draw(*cam);
    Keep(p, "sprite");
    // Top row of the picture: red, green, blue, white from left to right.
    Rgb cells[4] = {Mean(p, 5, 25, 15, 35), Mean(p, 25, 25, 35, 35), Mean(p, 45, 25, 55, 35), Mean(p, 65, 25, 75, 35)};
    EXPECT_GT(cells[0].r, 0.9f);
    EXPECT_GT(cells[1].g, 0.9f);
    EXPECT_GT(cells[2].b, 0.9f);
    EXPECT_GT(cells[3].Luma(), 0.9f);
    EXPECT_LT(cells[0].g + cells[0].b, 0.1f);
    // Turned away, a full billboard still faces the camera.
    sprite->GetTransform().SetEulerAngles({0, 80, 0});
    Picture turned = Draw(*cam);
    EXPECT_GT(Mean(turned, 5, 25, 15, 35).r, 0.9f);
    EXPECT_GT(Mean(turned, 65, 25, 75, 35).Luma(), 0.9f);
}

TEST_F(SceneRender, ParticleBurstDrawsInOneCall) {
    auto* ps = GameObject::Create("Hit")->AddComponent<ParticleSystem>();
    ps->GetTransform().SetPosition({0, 0, 5});
    ps->Stop(true);
    ps->SetStartColor({1.f, 0.8f, 0.2f, 1.f});
    ps->SetStartSize(0.3f, 0.3f);
    ps->SetStartSpeed(0.f, 0.f);
    ps->SetShape(ParticleShape::Sphere, 1.f);
    ps->Emit(40);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 64, 64);
    Picture p = Draw(*cam);
    Keep(p, "particles");
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(RenderSystem::LastFrameStats().instances, 40);
    int lit = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] > 100) ++lit;
    EXPECT_GT(lit, 50);
    EXPECT_GT(Mean(p, 24, 24, 40, 40).r, Mean(p, 0, 0, 8, 8).r); // the cloud is in the middle
}

TEST_F(SceneRender, ScreenshotFileHoldsTheScreenTopRowFirst) {
    // Top half red, bottom half blue, through two cameras' viewport rectangles.
    auto* top = GameObject::Create("Top")->AddComponent<Camera>();
    top->SetViewportRect({0, 0.5f, 1, 0.5f});
    top->SetBackgroundColor({1, 0, 0, 1});
    auto* bottom = GameObject::Create("Bottom")->AddComponent<Camera>();
    bottom->SetViewportRect({0, 0, 1, 0.5f});
    bottom->SetBackgroundColor({0, 0, 1, 1});
    RenderSystem::RenderFrame();
    std::string file = (DataDir() / "shot.png").string();
    ASSERT_TRUE(Screenshot::Save(file));
    auto bytes = std::filesystem::file_size(file);
    std::vector<uint8_t> data(bytes);
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(data.data(), 1, data.size(), f), data.size());
    std::fclose(f);
    auto pic = Texture2D::FromPng(data, false); // loads bottom row first
    EXPECT_EQ(pic->Width(), Screen::Width());
    EXPECT_EQ(pic->Height(), Screen::Height());
    EXPECT_EQ(pic->GetPixel(3, pic->Height() - 3), Color(1, 0, 0, 1));
    EXPECT_EQ(pic->GetPixel(3, 2), Color(0, 0, 1, 1));

    EXPECT_FALSE(Screenshot::Save((DataDir() / "missing" / "shot.png").string()));
    EXPECT_TRUE(LoggedContains("cannot be written"));
}

TEST_F(SceneRender, OverlayQuadsDrawOverTheCamerasInFewCalls) {
    auto* cam = GameObject::Create("Main")->AddComponent<Camera>();
    cam->SetBackgroundColor({0, 0, 1, 1});
    Camera* coin = MakeCamera({50, 0, 0}, {50, 0, 1}, 16, 16, {0, 1, 0, 1}); // a green picture
    const int w = Screen::Width(), h = Screen::Height();
    int id = RenderSystem::AddOverlay(0, [&] {
        UiBatch::Begin(w, h);
        for (int i = 0; i < 10; ++i) // ten plain quads: one call
            UiBatch::AddRect({10.f + i * 4.f, 10.f, 4.f, 20.f}, {0, 0, 1, 1}, {1, 0, 0, 1}, nullptr);
        UiBatch::AddRect({80.f, 10.f, 40.f, 40.f}, {0, 0, 1, 1}, Color::White(), coin->TargetTexture().get());
        UiBatch::SetClip({0.f, 100.f, 30.f, 60.f});
        UiBatch::AddRect({10.f, 100.f, 40.f, 40.f}, {0, 0, 1, 1}, {1, 1, 0, 0.5f}, nullptr);
        UiBatch::End();
    });
    RenderSystem::RenderFrame();
    RenderSystem::RemoveOverlay(id);
    Picture p = Screenshot::Capture();
    Keep(p, "overlay");
    EXPECT_GT(Mean(p, 12, 12, 48, 28).r, 0.95f);        // the red strip
    Rgb rt = Mean(p, 85, 15, 115, 45);                   // the coin camera's picture
    EXPECT_GT(rt.g, 0.95f);
    EXPECT_LT(rt.r + rt.b, 0.05f);
    Rgb half = Mean(p, 12, 105, 28, 135);                // yellow at half alpha over blue
    EXPECT_NEAR(half.r, 0.5f, 0.03f);
    EXPECT_NEAR(half.b, 0.5f, 0.03f);
    EXPECT_GT(Mean(p, 32, 105, 48, 135).b, 0.95f);       // clipped away
    // Two cameras draw nothing but their clears; the overlay takes three calls.
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 3);
    RenderSystem::RenderFrame();
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 0); // removed
}

TEST_F(SceneRender, DrawsTheSameAfterTheContextIsMadeAgain) {
    auto tex = Resources::LoadShared<Texture2D>("Render/Swatches");
    auto mat = Unlit(Color::White());
    mat->SetMainTexture(tex);
    tex->SetFilter(FilterMode::Point);
    Shape("Quad", Primitives::Shared(PrimitiveType::Quad), mat, {0, 0, 2});
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 32, 32);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(0.5f);
    Picture first = Draw(*cam);
    // Meshes, textures, shaders and render textures of the old context are
    // forgotten and made again in the new one.
    Window::Close();
    EXPECT_FALSE(GraphicsDevice::IsReady());
    RenderSystem::RenderFrame(); // nothing to draw with: a no-op
    ASSERT_TRUE(Window::Open(160, 160, true, "render tests"));
    Picture second = Draw(*cam);
    EXPECT_EQ(first.rgba, second.rgba);
    EXPECT_GT(At(second, 2, 28).r, 0.9f); // top-left swatch is red
}

TEST_F(SceneRender, RawImageShowsTheCoinCamerasPictureTheRightWayUp) {
    // The coin camera sees green above red; the screen camera only blue. The
    // template's camera and raw image name one render texture asset.
    Shape("Top", Primitives::Box({4, 1, 1}), Unlit({0.1f, 0.9f, 0.1f, 1.f}), {100, 0.5f, 5});
    Shape("Bottom", Primitives::Box({4, 1, 1}), Unlit({0.9f, 0.1f, 0.1f, 1.f}), {100, -0.5f, 5});
    GameObject::Create("Main")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 1, 1});
    GameObject* counter = Instantiate(*Resources::LoadTemplateOrThrow("Render/CoinCounter"));
    auto* raw = counter->GetComponentInChildren<RawImage>();
    auto* coin = counter->GetComponentInChildren<Camera>();
    ASSERT_TRUE(raw && coin);
    ASSERT_EQ(raw->GetRenderTexture(), coin->TargetTexture());
    ASSERT_EQ(raw->Texture()->Width(), 32);
    counter->GetComponentInChildren<Canvas>()->UpdateLayout();

    for (Subsystem* sub : Subsystems::All()) sub->OnRender(); // cameras, then the UI
    // The frame's totals take in the UI's draw as well.
    EXPECT_EQ(GraphicsDevice::Stats().drawCalls, RenderSystem::LastFrameStats().drawCalls + 1);
    Picture p = Screenshot::Capture();
    Keep(p, "raw_image_coin_camera");
    const int w = p.width, h = p.height;
    Rgb top = Mean(p, w / 4, h * 3 / 4 - 4, w * 3 / 4, h * 3 / 4 + 4);
    Rgb bottom = Mean(p, w / 4, h / 4 - 4, w * 3 / 4, h / 4 + 4);
    EXPECT_GT(top.g, 0.8f);
    EXPECT_GT(bottom.r, 0.8f);
    EXPECT_LT(top.b + bottom.b, 0.3f); // no screen blue shows through

    // A UI view outliving its render texture shows nothing rather than a
    // texture id that may now belong to something else.
    auto rt = std::make_shared<RenderTexture>(8, 8);
    auto view = RenderTexture::ForUi(rt);
    EXPECT_NE(view->externalId(), 0u);
    rt.reset();
    EXPECT_EQ(view->externalId(), 0u);
}

TEST_F(SceneRender, GlStateLeftByTheUiDoesNotLeakIntoTheNextFrame) {
    // Two boxes of one material, told apart by vertex colour; whichever is
    // nearer must show, whatever order they are drawn in.
    auto red = MeshCombine::Combine({{Primitives::Shared(PrimitiveType::Box).get(), Matrix4x4(1.f), {1, 0, 0, 1}}});
    auto blue = MeshCombine::Combine({{Primitives::Shared(PrimitiveType::Box).get(), Matrix4x4(1.f), {0, 0, 1, 1}}});
    auto mat = Unlit(Color::White());
    mat->SetVertexColors(true);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 32, 32);
    for (bool redNear : {true, false}) {
        SCOPED_TRACE(redNear ? "red near" : "blue near");
        GameObject* nearBox = Shape("Near", redNear ? red : blue, mat, {0, 0, 3});
        GameObject* farBox = Shape("Far", redNear ? blue : red, mat, {0, 0, 8});
        farBox->GetTransform().SetLocalScale(Vector3(6.f));
        Draw(*cam);
        // What the UI leaves behind after drawing its canvases.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        Picture p = Draw(*cam);
        Rgb centre = Mean(p, 14, 14, 18, 18);
        EXPECT_GT(redNear ? centre.r : centre.b, 0.9f);
        World::DestroyImmediate(nearBox);
        World::DestroyImmediate(farBox);
    }
}

TEST_F(SceneRender, MultisampledRenderTextureSmoothsEdges) {
    // A box turned 30 degrees: its slanted edges over black.
    GameObject* box = Shape("Box", Primitives::Box({2, 2, 0.1f}), Unlit({1.f, 1.f, 1.f, 1.f}), {0, 0, 5});
    box->GetTransform().SetEulerAngles({0, 0, 30});
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 64, 64);
    auto partial = [](const Picture& p) {
        int n = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            if (p.rgba[i] > 20 && p.rgba[i] < 235) ++n;
        return n;
    };
    Picture hard = Draw(*cam);
    EXPECT_EQ(partial(hard), 0);
    cam->TargetTexture()->SetAntiAliasing(4);
    Picture smooth = Draw(*cam);
    Keep(smooth, "msaa");
    EXPECT_GT(partial(smooth), 40); // the edge pixels are blends
    // Inside and outside are as before.
    EXPECT_NEAR(Mean(smooth, 30, 30, 34, 34).r, 1.f, 0.01f);
    EXPECT_NEAR(Mean(smooth, 0, 0, 3, 3).r, 0.f, 0.01f);
}

TEST_F(SceneRender, ShadowsFadeOutTowardTheShadowDistance) {
    // The floor is 10 units below the camera; the box's shadow lies on it.
    Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0});
    Shape("Box", Primitives::Box(), Lit({0.9f, 0.15f, 0.15f, 1.f}), {0, 0.5f, 0});
    Light* sun = Sun({50.f, 0.f, 0.f});
    Camera* cam = TopDown();
    float darkness[3];
    const float distances[3] = {40.f, 10.8f, 10.2f}; // well past, near and at the end of the fade
    for (int i = 0; i < 3; ++i) {
        sun->SetShadowDistance(distances[i]);
        Picture p = Draw(*cam);
        darkness[i] = Mean(p, 54, 20, 74, 30).Luma() - Mean(p, 54, 86, 74, 96).Luma();
    }
    EXPECT_GT(darkness[0], 0.1f);
    EXPECT_LT(darkness[1], darkness[0] * 0.8f);
    EXPECT_GT(darkness[1], darkness[0] * 0.2f);
    EXPECT_LT(darkness[2], darkness[0] * 0.25f);
}

TEST_F(SceneRender, BlendedParticlesDrawFarToNear) {
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->Stop(true);
    auto mat = std::make_shared<Material>(ShaderKind::Particles);
    mat->SetBlend(BlendMode::Alpha);
    ps->SetSharedMaterial(mat);
    ps->SetSimulationSpace(SimulationSpace::World);
    ps->SetShape(ParticleShape::Point);
    ps->SetStartSpeed(0.f, 0.f);
    ps->SetStartSize(3.f, 3.f);
    ps->SetStartLifetime(10.f, 10.f);
    // The near red puff is emitted first, the far blue one after it.
    ps->GetTransform().SetPosition({0, 0, 4});
    ps->SetStartColor({1, 0, 0, 0.7f});
    ps->Emit(1);
    ps->GetTransform().SetPosition({0, 0, 6});
    ps->SetStartColor({0, 0, 1, 0.7f});
    ps->Emit(1);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 32, 32);
    Rgb centre = Mean(Draw(*cam), 15, 15, 17, 17);
    EXPECT_GT(centre.r, 2.f * centre.b); // red over blue
}

TEST_F(SceneRender, ShadowPassDrawsInstancedColoursOfOneMeshTogether) {
    // Pooled product materials: three colours, one mesh, all casting.
    Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0})
        ->GetComponent<MeshRenderer>()
        ->SetCastShadows(false);
    const Color colours[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.2f, 1}, {0.2f, 0.2f, 0.9f, 1}};
    for (int k = 0; k < 3; ++k) {
        auto m = Lit(colours[k]);
        m->SetEnableInstancing(true);
        for (int i = 0; i < 10; ++i)
            Shape("P", Primitives::Shared(PrimitiveType::Box), m, {-1.5f + 0.3f * static_cast<float>(i), 0.5f, -1.f + k * 1.f})
                ->GetTransform()
                .SetLocalScale(Vector3(0.2f));
    }
    Sun({50.f, 0.f, 0.f});
    Draw(*TopDown());
    const RenderStats& st = RenderSystem::LastFrameStats();
    EXPECT_EQ(st.shadowDrawCalls, 1);
    EXPECT_EQ(st.drawCalls, 1 + 1 + 1); // shadows, all colours as instances, the floor
    EXPECT_EQ(st.instances, 2 * 30);
}
