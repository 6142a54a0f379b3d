/*
 * Draws canvases through UiRenderer into an offscreen window and checks the pixels that come back.
 * The tests build a canvas with the fixture's helpers, force a canvas update, clear the target to
 * black where pixels are read, then build and draw a frame. Sample points come from
 * GetWorldCorners, whose pixel coordinates count from the bottom just as the rows that Read
 * returns do. The last test looks at GL state instead of pixels.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShine.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace {
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // bottom row first, as GL reads them
    // There is no bounds check, so x and y must lie inside the image. In a 540 wide picture the
    // pixel (10, 10) starts at byte (10 * 540 + 10) * 4 = 21640. The pointer is good only while
    // this object keeps its buffer.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};
// Each colour channel may differ by up to tol, inclusive: with the default, 72 still matches 60
// but 73 does not. Alpha is ignored.
bool Near(const uint8_t* p, int r, int g, int b, int tol = 12) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}
} // namespace

class UiRender : public testing_support::UiTest {
protected:
    void SetUp() override {
        // Runs before the window opens because it sets the screen to 360 x 640; the tests count on
        // the window's 540 x 960 being in force afterwards.
        UiTest::SetUp();
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        // One window per run: another drawing test may have left its own open,
        // of another size.
        if (Window::IsOpen()) Window::Close();
        // A fatal failure in SetUp makes the test framework skip the test body, so no GL call runs
        // without a context.
        ASSERT_TRUE(Window::Open(540, 960, true, "UI render test")) << "no offscreen GLES3 context";
    }
    void TearDown() override {
        Window::Close();
        UiTest::TearDown();
    }
    // Reads the framebuffer that is bound at the time, so a test that drew into a texture must
    // bind the window's again first.
    Pixels Read() {
        Pixels p{Window::DrawableWidth(), Window::DrawableHeight(), {}};
        p.rgba.resize(size_t(p.w) * size_t(p.h) * 4);
        // Rows must follow each other without padding, because At computes offsets from the width
        // alone.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        return p;
    }
    static std::shared_ptr<Sprite> Icon(const std::string& name) { return Resources::LoadShared<Sprite>("UI/Icons/" + name); }
    // An empty sprite name loads nothing and leaves a plain rectangle in the given colour, which
    // the backgrounds and bars use.
    Image* AddImage(RectTransform& rt, const std::string& sprite, Color c = Color::White()) {
        auto* img = rt.GetGameObject().AddComponent<Image>();
        if (!sprite.empty()) img->SetSprite(Icon(sprite));
        img->SetColor(c);
        return img;
    }
    Text* AddText(RectTransform& rt, const std::string& s, int size, TextAnchor a, Color c = Color::White()) {
        auto* t = rt.GetGameObject().AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(size);
        t->SetAlignment(a);
        t->SetColor(c);
        return t;
    }
};

TEST_F(UiRender, DemoScreenWithPanelBarButtonSliderTextAndIcons) {
    ASSERT_EQ(Screen::Width(), 540);
    RectTransform& canvas = MakeCanvas();
    // 540 / 360 = 1.5, so one canvas unit covers 1.5 pixels in this test.
    ASSERT_FLOAT_EQ(canvas.GetGameObject().GetComponent<Canvas>()->ScaleFactor(), 1.5f);
    RectTransform& bg = MakeRect("Background", &canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(bg, "", Color::FromBytes(38, 52, 84));

    // Centred at (180, 330) in units, the panel spans x 20 to 340 and y 50 to 610, which is pixels
    // 30 to 510 and 75 to 915.
    RectTransform& panel = MakeRect("Panel", &canvas, Vector2(.5f), Vector2(.5f), {0, 10}, {320, 560});
    AddImage(panel, "panel", Color::FromBytes(245, 240, 230))->SetType(ImageType::Sliced);
    RectTransform& title = MakeRect("Title", &panel, {0, 1}, {1, 1}, {0, -16}, {-32, 44}, {.5f, 1});
    AddText(title, "Настройки · Settings", 26, TextAnchor::MiddleCenter, Color::FromBytes(40, 40, 48));

    RectTransform& body = MakeRect("Body", &panel, {0, 1}, {1, 1}, {0, -66}, {-40, 80}, {.5f, 1});
    AddText(body, "Съешь же ещё этих мягких французских булок. The quick brown fox jumps over the lazy dog.", 15,
            TextAnchor::UpperLeft, Color::FromBytes(60, 60, 70));

    // Loading bar filled to 37 %.
    RectTransform& bar = MakeRect("Bar", &panel, {.5f, 1}, {.5f, 1}, {0, -170}, {260, 24});
    AddImage(bar, "", Color::FromBytes(70, 70, 80));
    // The rect covers the whole bar; the fill amount cuts only what is drawn, so the bar's own
    // colour shows beyond 37 %.
    RectTransform& fill = MakeRect("Fill", &bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* fillImg = AddImage(fill, "", Color::FromBytes(60, 200, 90));
    fillImg->SetType(ImageType::Filled);
    fillImg->SetFillAmount(0.37f);

    // A button with a nine-sliced rounded shape and a caption.
    RectTransform& button = MakeRect("Play", &panel, {.5f, 1}, {.5f, 1}, {0, -240}, {200, 64});
    AddImage(button, "button", Color::FromBytes(76, 175, 80))->SetType(ImageType::Sliced);
    button.GetGameObject().AddComponent<Button>();
    // Its shine, kept off the rounded ends and the lip, caught mid-sweep.
    RectTransform& shineRect = MakeRect("Shine", &button, {0, 0}, {1, 1}, {0, 4}, {-56, -8});
    shineRect.GetGameObject().AddComponent<UiShine>();
    RectTransform& caption = MakeRect("Text", &button, {0, 0}, {1, 1}, {0, 4}, {0, 0});
    AddText(caption, "Играть", 28, TextAnchor::MiddleCenter);

    // A slider at 60 %.
    RectTransform& sroot = MakeRect("Slider", &panel, {.5f, 1}, {.5f, 1}, {0, -310}, {240, 16});
    AddImage(sroot, "", Color::FromBytes(200, 200, 210));
    RectTransform& sfillArea = MakeRect("Fill Area", &sroot, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& sfill = MakeRect("Fill", &sfillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(sfill, "", Color::FromBytes(255, 170, 40));
    RectTransform& area = MakeRect("Handle Slide Area", &sroot, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The anchors meet in x and stretch in y, so the handle is 28 wide and 16 + 12 = 28 high, a
    // square for the circle.
    RectTransform& handle = MakeRect("Handle", &area, {0, 0}, {0, 1}, {0, 0}, {28, 12});
    AddImage(handle, "circle", Color::FromBytes(255, 255, 255));
    auto* slider = sroot.GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(&sfill);
    slider->SetHandleRect(&handle);
    slider->SetValue(0.6f);

    // Icons in a row, and the flags of the shipped languages.
    RectTransform& icons = MakeRect("Icons", &panel, {0, 1}, {1, 1}, {0, -360}, {-24, 48}, {.5f, 1});
    // The group positions its children, so they are all created at the same spot, and the check on
    // the coin asks for its corners after layout.
    auto* row = icons.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(4.f);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    for (const char* name : {"coin", "key", "chest_closed", "chest_open", "star", "gift", "lock"}) {
        RectTransform& i = MakeRect(name, &icons, Vector2(.5f), Vector2(.5f), {0, 0}, {40, 40});
        AddImage(i, name)->SetPreserveAspect(true);
    }
    RectTransform& flags = MakeRect("Flags", &panel, {0, 1}, {1, 1}, {0, -416}, {-24, 32}, {.5f, 1});
    auto* frow = flags.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    frow->SetSpacing(6.f);
    frow->SetChildAlignment(TextAnchor::MiddleCenter);
    for (const char* name : {"flag_en", "flag_ru", "flag_de", "flag_es", "flag_fr", "flag_pt"}) {
        RectTransform& i = MakeRect(name, &flags, Vector2(.5f), Vector2(.5f), {0, 0}, {45, 30});
        AddImage(i, name);
    }
    RectTransform& tools = MakeRect("Tools", &panel, {0, 1}, {1, 1}, {0, -462}, {-24, 44}, {.5f, 1});
    auto* trow = tools.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    trow->SetSpacing(4.f);
    trow->SetChildAlignment(TextAnchor::MiddleCenter);
    for (const char* name : {"play", "shop", "settings", "sound_on", "sound_off", "vibration_on", "vibration_off",
                             "close", "check", "video", "arrow", "hand"}) {
        RectTransform& holder = MakeRect(name, &tools, Vector2(.5f), Vector2(.5f), {0, 0}, {22, 22});
        AddImage(holder, name, Color::FromBytes(60, 90, 140));
    }

    // The frames let the shine move into its sweep. The forced update then brings the layout up to
    // date before the frame is built.
    Frames(20);
    Canvas::ForceUpdateCanvases();
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Kept in a variable because the batch count is compared with the draw calls below.
    UiFrame frame = UiRenderer::BuildFrame();
    UiRenderer::Draw(frame, Window::DrawableWidth(), Window::DrawableHeight());
    Pixels px = Read();
    std::filesystem::path out = std::filesystem::path(TROLLEON_BINARY_DIR) / "ui_demo.png";
    // PNG files start at the top row and the pixels at the bottom one. The flip affects only the
    // written file, so the checks below still count rows from the bottom.
    stbi_flip_vertically_on_write(1);
    // Written before the pixel checks, so a failing one leaves the picture to look at.
    ASSERT_TRUE(stbi_write_png(out.string().c_str(), px.w, px.h, 4, px.rgba.data(), px.w * 4));

    // Graphics that share a texture draw together: the pictures share a page,
    // so the screen's forty-odd graphics take a dozen draws at most.
    EXPECT_LE(UiRenderer::LastDrawCalls(), 12);
    EXPECT_EQ(size_t(UiRenderer::LastDrawCalls()), frame.batches.size());

    // The bar: filled at 30 % of its width, empty at 45 %.
    auto c = bar.GetWorldCorners();
    int y = int((c[0].y + c[2].y) / 2.f);
    // The bar runs from pixel 75 to 465, so its fill ends near 219; the samples at 192 and 250 lie
    // on either side of that edge.
    auto xAt = [&](float t) { return int(c[0].x + (c[2].x - c[0].x) * t); };
    EXPECT_TRUE(Near(px.At(xAt(0.30f), y), 60, 200, 90));
    EXPECT_TRUE(Near(px.At(xAt(0.45f), y), 70, 70, 80));
    // The background around the panel and the panel itself.
    EXPECT_TRUE(Near(px.At(10, 10), 38, 52, 84));
    auto pc = panel.GetWorldCorners();
    // This point is 20 pixels in from the left edge and 100 below the middle, in the gap between
    // the slider and the icons.
    EXPECT_TRUE(Near(px.At(int(pc[0].x) + 20, int((pc[0].y + pc[2].y) / 2.f) - 100), 245, 240, 230));
    // The title text covers some pixels of its box with dark ink.
    auto tc = title.GetWorldCorners();
    int ink = 0;
    // Red separates text from panel: 40 in the ink against 245 behind it. The box is 432 x 66
    // pixels, so 300 is about one percent; this shows that text was drawn, not that its letters
    // are right.
    for (int yy = int(tc[0].y); yy < int(tc[2].y); ++yy)
        for (int xx = int(tc[0].x); xx < int(tc[2].x); ++xx) ink += px.At(xx, yy)[0] < 120;
    EXPECT_GT(ink, 300);
    // The coin icon keeps its proportions: its yellow is there, centred in its cell.
    auto* coin = icons.Find("coin");
    auto cc = dynamic_cast<RectTransform*>(coin)->GetWorldCorners();
    // Rows count upwards, so this is 14 pixels below the centre. The tolerance is 40 instead of
    // 12.
    EXPECT_TRUE(Near(px.At(int((cc[0].x + cc[2].x) / 2.f), int((cc[0].y + cc[2].y) / 2.f) - 14), 255, 204, 51, 40));
}

// A picture shrunk to a quarter keeps clean edges: white on a white ground
// stays white (no dark fringe from the transparent pixels around it).
TEST_F(UiRender, ShrunkPicturesHaveNoDarkFringe) {
    const int n = 64;
    // Zero makes the surroundings transparent black, the colour that would darken the edge if
    // filtering mixed it in.
    std::vector<uint8_t> px(size_t(n) * n * 4, 0);
    // The centre of 64 pixels numbered from 0 is 31.5. A radius of 28 fills columns 4 to 59 at the
    // widest row and leaves four transparent ones on each side.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) < 28.f * 28.f)
                for (int k = 0; k < 4; ++k) px[(size_t(y) * n + x) * 4 + k] = 255;
    auto disc = std::make_shared<Sprite>(std::make_shared<UiTexture>(n, n, UiPixelFormat::Rgba8, std::move(px)));

    RectTransform& canvas = MakeCanvas();
    RectTransform& bg = MakeRect("Background", &canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // White covers the black clear colour, so a dark pixel near a disc can only come from drawing
    // the disc.
    AddImage(bg, "");
    std::vector<RectTransform*> discs;
    // The sizes are 10, 13, 16 and 19 units, or 15 to 28.5 pixels for a 64 pixel picture. Centres
    // 30 units apart keep the discs from overlapping.
    for (int i = 0; i < 4; ++i) {
        RectTransform& d = MakeRect("Disc", &canvas, Vector2(.5f), Vector2(.5f), {float(i * 30 - 45), 0}, {10.f + 3.f * i, 10.f + 3.f * i});
        d.GetGameObject().AddComponent<Image>()->SetSprite(disc);
        discs.push_back(&d);
    }
    Canvas::ForceUpdateCanvases();
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    UiRenderer::Draw(UiRenderer::BuildFrame(), Window::DrawableWidth(), Window::DrawableHeight());
    Pixels p = Read();
    int darkest = 255;
    for (RectTransform* d : discs) {
        auto c = d->GetWorldCorners();
        // The scan goes one pixel past the corners, since a fringe may fall just outside the rect.
        for (int y = int(c[0].y) - 1; y <= int(c[2].y) + 1; ++y)
            for (int x = int(c[0].x) - 1; x <= int(c[2].x) + 1; ++x)
                for (int k = 0; k < 3; ++k) darkest = std::min(darkest, int(p.At(x, y)[k]));
    }
    // If white and transparent black were averaged and then blended by alpha, a half covered pixel
    // would be 0.5 * 0.5 + 0.5 = 0.75 of white, about 191. The limit of 250 leaves room only for
    // rounding.
    EXPECT_GE(darkest, 250);
}

// What a camera drew into a texture shows the right way up in a raw image.
TEST_F(UiRender, RawImageShowsARenderTextureUpright) {
    auto target = std::make_shared<RenderTexture>(64, 64, false);
    // Without the target bound, the clears below would colour another framebuffer, so the test
    // stops here on failure.
    ASSERT_TRUE(target->BindAsTarget());
    glViewport(0, 0, 64, 64);
    // Clearing obeys the scissor box, so one left enabled would keep the blue from reaching the
    // whole texture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 1.f, 1.f); // blue below
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 32, 64, 32);         // red above (GL rows count from the bottom)
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Off again, or the later black clear would touch only the scissor box.
    glDisable(GL_SCISSOR_TEST);
    // Back to the window's framebuffer, which the canvas is drawn into and Read takes its pixels
    // from.
    GraphicsDevice::BindFramebuffer(0);

    RectTransform& canvas = MakeCanvas();
    RectTransform& view = MakeRect("Preview", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, {200, 200});
    auto* raw = view.GetGameObject().AddComponent<RawImage>();
    raw->SetRenderTexture(target);
    Canvas::ForceUpdateCanvases();
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    UiRenderer::Draw(UiRenderer::BuildFrame(), Window::DrawableWidth(), Window::DrawableHeight());
    Pixels p = Read();
    auto c = view.GetWorldCorners();
    const int x = int((c[0].x + c[2].x) / 2.f);
    // The view is 300 pixels high with the colours meeting at its middle; 80 % and 20 % lie 90
    // pixels from that seam, clear of filtering. An upside-down picture would fail both checks.
    EXPECT_TRUE(Near(p.At(x, int(c[0].y + (c[2].y - c[0].y) * 0.8f)), 255, 0, 0)) << "red on top";
    EXPECT_TRUE(Near(p.At(x, int(c[0].y + (c[2].y - c[0].y) * 0.2f)), 0, 0, 255)) << "blue below";
}

// The canvases draw after the cameras every frame: the scene renderer's
// next frame still gets the depth test and the blending it asks for.
TEST_F(UiRender, SceneStateHoldsAfterTheCanvasesDraw) {
    RectTransform& canvas = MakeCanvas();
    AddImage(MakeRect("Panel", &canvas), "panel");
    Canvas::ForceUpdateCanvases();
    // This sets the state a scene would have before the canvases draw over it.
    GraphicsDevice::SetDepth(true, true);
    GraphicsDevice::SetBlend(BlendMode::Alpha);
    UiRenderer::Draw(UiRenderer::BuildFrame(), Window::DrawableWidth(), Window::DrawableHeight());
    // The same values are requested again after the draw. If the device skipped them as unchanged
    // while the canvases had altered GL, the checks below would see it, because they ask GL
    // itself.
    GraphicsDevice::SetDepth(true, true);
    GraphicsDevice::SetBlend(BlendMode::Alpha);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    // Alpha blending scales the source colour by its alpha; a factor left at GL_ONE would fail
    // here.
    EXPECT_EQ(src, GL_SRC_ALPHA);
}
