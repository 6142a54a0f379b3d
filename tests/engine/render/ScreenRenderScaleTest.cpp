// The 3D view drawn at a share of the screen's resolution and stretched to
// the screen, the UI on top still at full resolution.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::Rgb;

namespace {

class ScreenRenderScale : public testing_support::RenderTest {
protected:
    void TearDown() override {
        RenderSystem::SetScreenRenderScale(1.f);
        RenderTest::TearDown();
    }
    // An orthographic screen camera on a red box that covers the middle of a blue view.
    void Scene() {
        Shape("Box", Primitives::Box(Vector3(1.f)), Unlit(Color(1.f, 0.f, 0.f, 1.f)), Vector3(0.f));
        GameObject* go = GameObject::Create("Screen Camera");
        go->GetTransform().SetPosition({0.f, 0.f, -5.f});
        go->GetTransform().LookAt(Vector3(0.f));
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(1.13f); // the box's edges fall inside pixels
        cam->SetBackgroundColor(Color(0.f, 0.f, 1.f, 1.f));
    }
    // Pixels of the middle row that are neither the box's red nor the background's blue.
    static int Blended(const Picture& p) {
        int n = 0;
        for (int x = 0; x < p.width; ++x) {
            Rgb c = At(p, x, p.height / 2);
            bool red = c.r > 0.97f && c.b < 0.03f, blue = c.b > 0.97f && c.r < 0.03f;
            n += !red && !blue;
        }
        return n;
    }
};

TEST_F(ScreenRenderScale, ReducedViewIsStretchedToTheScreenAndOverlaysStaySharp) {
    Scene();
    // A one-pixel white line drawn as an overlay, as the UI is.
    int overlay = RenderSystem::AddOverlay(0, [] {
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 0, 1, Screen::Height());
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    RenderSystem::RenderFrame();
    Picture full = Screenshot::Capture();
    EXPECT_EQ(RenderSystem::ScreenTargetWidth(), Screen::Width());

    RenderSystem::SetScreenRenderScale(0.75f);
    RenderSystem::RenderFrame();
    Picture reduced = Screenshot::Capture();
    RenderSystem::RemoveOverlay(overlay);
    Keep(full, "screen_scale_full");
    Keep(reduced, "screen_scale_075");
    ASSERT_EQ(reduced.width, full.width);
    EXPECT_EQ(RenderSystem::ScreenTargetWidth(), static_cast<int>(Screen::Width() * 0.75f + 0.5f));
    EXPECT_EQ(RenderSystem::ScreenTargetHeight(), static_cast<int>(Screen::Height() * 0.75f + 0.5f));
    // The same picture on the whole screen: red in the middle, blue at the corners.
    for (const Picture* p : {&full, &reduced}) {
        EXPECT_GT(At(*p, p->width / 2, p->height / 2).r, 0.97f);
        EXPECT_GT(At(*p, 3, p->height - 3).b, 0.97f);
        EXPECT_GT(At(*p, p->width - 3, 3).b, 0.97f);
    }
    // Stretched from fewer pixels, the box's edges soften.
    EXPECT_GT(Blended(reduced), Blended(full));
    // The overlay keeps its one sharp pixel column.
    for (const Picture* p : {&full, &reduced}) {
        EXPECT_GT(At(*p, 10, 5).Luma(), 0.97f);
        EXPECT_LT(At(*p, 11, 5).Luma(), 0.5f);
        EXPECT_LT(At(*p, 9, 5).Luma(), 0.5f);
    }
    // Out of range values are held to the range; 1 draws straight to the screen again.
    RenderSystem::SetScreenRenderScale(0.01f);
    EXPECT_EQ(RenderSystem::ScreenRenderScale(), 0.25f);
    RenderSystem::SetScreenRenderScale(3.f);
    EXPECT_EQ(RenderSystem::ScreenRenderScale(), 1.f);
}

} // namespace
