// The 3D view drawn at a share of the screen's resolution and stretched to
// the screen, the UI on top still at full resolution; a window resized to
// landscape draws the game's portrait area between side bars.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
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

// The real window resized to landscape and back: the game's area follows
// its size events (a portrait 3:4 area, centred, while the window is wider
// than it is tall; the whole window otherwise). Then a frame drawn into a
// landscape drawable: the bars in their colour, the view in the area only.
TEST_F(ScreenRenderScale, TheGamesAreaFollowsTheWindowBetweenPortraitAndLandscape) {
    auto resize = [](int w, int h) {
        SDL_SetWindowSize(Window::Handle(), w, h);
        Window::PumpEvents();
    };
    const struct { int w, h; Rect area; } cases[] = {
        {320, 160, {100.f, 0.f, 120.f, 160.f}},
        {1280, 720, {370.f, 0.f, 540.f, 720.f}},
        {120, 160, {0.f, 0.f, 120.f, 160.f}},
        {160, 160, {0.f, 0.f, 160.f, 160.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resize(c.w, c.h);
        ASSERT_EQ(Screen::DrawableWidth(), c.w) << "the window did not report its new size";
        EXPECT_EQ(Screen::Viewport(), c.area);
        EXPECT_EQ(Screen::Width(), static_cast<int>(c.area.width));
        EXPECT_EQ(Screen::Height(), c.h);
        EXPECT_EQ(Screen::HasBars(), c.w > c.h);
    }

    // This offscreen surface keeps its first size (160 x 160): the frame is
    // drawn into its lower 160 x 100 as into a landscape window's drawable.
    Scene();
    RenderSystem::SetBarColor(Color(0.f, 1.f, 0.f, 1.f));
    Screen::SetDrawableSize(160, 100);
    ASSERT_EQ(Screen::Viewport(), (Rect{42.f, 0.f, 75.f, 100.f}));
    RenderSystem::RenderFrame();
    Picture wide = Screenshot::Capture();
    Keep(wide, "screen_landscape");
    ASSERT_EQ(wide.width, 160);
    ASSERT_EQ(wide.height, 100);
    for (int x : {2, 40, 118, 157}) {
        SCOPED_TRACE(x);
        const Rgb c = At(wide, x, 50);
        EXPECT_GT(c.g, 0.97f);
        EXPECT_LT(c.r + c.b, 0.03f);
    }
    EXPECT_GT(At(wide, 79, 50).r, 0.97f); // the box, in the middle of the game's area
    EXPECT_GT(At(wide, 44, 2).b, 0.97f);  // the view's background at the area's corners
    EXPECT_GT(At(wide, 115, 97).b, 0.97f);
    Screen::SetDrawableSize(160, 160);
}

} // namespace
