/*
 * Checks how anchors, pivot, anchored position and size delta become world corners, using rects
 * that MakeRect builds under a canvas from MakeCanvas. One test runs a table of placements on
 * several screen sizes; the others change offsets, parents and local positions and read the
 * results back. World corners are in screen pixels, with index 0 at the lower left and index 2 at
 * the upper right, so expected canvas units are multiplied by the scale first.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
// Expected corners in canvas units from the canvas's lower-left corner; the y
// values are written as fraction of the canvas height plus an offset so one
// case serves every screen height.
struct Case {
    const char* name;
    // The size is a size delta, added to the span between the anchors: with anchors at 0 and 1, a
    // width of -20 gives 360 - 20 = 340 units, from 10 to 350.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    float x0, x1, y0Frac, y0, y1Frac, y1;
};
const Case CASES[] = {
    {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, 140, 240, .5f, -5, .5f, 45},
    {"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, 10, 350, 0, 20, 1, -20},
    {"upper left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, 5, 55, 1, -35, 1, -5},
    {"lower right", {1, 0}, {1, 0}, {1, 0}, {-8, 8}, {40, 40}, 312, 352, 0, 8, 0, 48},
    {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-40, 60}, 20, 340, 1, -70, 1, -10},
    {"pivot corner", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {30, 30}, 180, 210, .5f, 0, .5f, 30},
};
struct ScreenCase {
    int width, height;
    float scale;
};
// Below, at and above the 360 x 640 reference; a taller phone keeps the width.
const ScreenCase SCREENS[] = {{180, 320, 0.5f}, {360, 640, 1.f}, {1080, 1920, 3.f}, {1080, 2400, 3.f}};
} // namespace

class RectLayout : public testing_support::UiTest {};

TEST_F(RectLayout, AnchorsPivotsAndOffsetsOnEveryScreen) {
    for (const ScreenCase& sc : SCREENS) {
        // The size must be set before MakeCanvas, which lays the canvas out at once and takes its
        // scale from the current screen.
        Screen::SetSize(sc.width, sc.height);
        RectTransform& canvas = MakeCanvas();
        ASSERT_FLOAT_EQ(canvas.GetGameObject().GetComponent<Canvas>()->ScaleFactor(), sc.scale);
        // 2400 / 3 gives 800 units of height where 1920 / 3 gives 640; the width is 360 in both.
        float h = float(sc.height) / sc.scale;
        EXPECT_FLOAT_EQ(canvas.Size().x, 360.f);
        EXPECT_FLOAT_EQ(canvas.Size().y, h);
        for (const Case& c : CASES) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(sc.width) + "x" + std::to_string(sc.height));
            RectTransform& rt = MakeRect(c.name, &canvas, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
            auto w = rt.GetWorldCorners();
            EXPECT_NEAR(w[0].x, c.x0 * sc.scale, 1e-3f);
            EXPECT_NEAR(w[2].x, c.x1 * sc.scale, 1e-3f);
            EXPECT_NEAR(w[0].y, (c.y0Frac * h + c.y0) * sc.scale, 1e-3f);
            EXPECT_NEAR(w[2].y, (c.y1Frac * h + c.y1) * sc.scale, 1e-3f);
            // The offsets agree with the corners.
            Vector2 anchorLo = c.anchorMin * Vector2(360.f, h), anchorHi = c.anchorMax * Vector2(360.f, h);
            // An offset is measured from its own anchor: the top band ends at h - 10 under an
            // anchor at h, so its OffsetMax y is -10.
            EXPECT_NEAR(rt.OffsetMin().x, c.x0 - anchorLo.x, 1e-3f);
            EXPECT_NEAR(rt.OffsetMax().y, c.y1Frac * h + c.y1 - anchorHi.y, 1e-3f);
        }
        World::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(RectLayout, OffsetsStretchPastTheAnchorsAndKeepDepth) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& bg = MakeRect("Background", &canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    bg.SetAnchoredPosition3D({0.f, 0.f, -5.f});
    // The anchors sit on the edges of a 360 x 640 canvas, so the right side lands at 460 and the
    // top at 740.
    bg.SetOffsetMin({-100.f, -100.f});
    bg.SetOffsetMax({100.f, 100.f});
    auto w = bg.GetWorldCorners();
    EXPECT_NEAR(w[0].x, -100.f, 1e-3f);
    EXPECT_NEAR(w[0].y, -100.f, 1e-3f);
    EXPECT_NEAR(w[2].x, 460.f, 1e-3f);
    EXPECT_NEAR(w[2].y, 740.f, 1e-3f);
    EXPECT_FLOAT_EQ(bg.LocalPosition().z, -5.f); // the offsets left the depth alone
}

TEST_F(RectLayout, ChildrenFollowTheirParentAndDirectMovesAreReadBack) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, {200, 100});
    RectTransform& header = MakeRect("Header", &panel, {0, 1}, {1, 1}, {0, 0}, {0, 20}, {.5f, 1});
    // The panel is centred at y 320 with a height of 100, so its top is at 370; a height of 300
    // moves it to 470.
    EXPECT_NEAR(header.GetWorldCorners()[2].y, 370.f, 1e-3f);
    panel.SetSizeDelta({200, 300}); // the header stays on the top edge
    EXPECT_NEAR(header.GetWorldCorners()[2].y, 470.f, 1e-3f);
    EXPECT_NEAR(header.GetWorldCorners()[0].x, 80.f, 1e-3f);

    // A tween or shake moves the local position: the anchored position follows.
    header.SetLocalPosition(header.LocalPosition() + Vector3(7.f, 0.f, 0.f));
    EXPECT_NEAR(header.AnchoredPosition().x, 7.f, 1e-4f);
    // Reparenting without keeping the world pose keeps the anchored placement.
    RectTransform& other = MakeRect("Other", &canvas, {0, 0}, {0, 0}, {50, 50}, {40, 40}, {0, 0});
    header.SetParent(&other, false);
    EXPECT_NEAR(header.AnchoredPosition().x, 7.f, 1e-4f);
    // Other spans 50 to 90 in y, so the header's top anchor now lies at 90.
    EXPECT_NEAR(header.GetWorldCorners()[2].y, 90.f, 1e-3f);
}

TEST_F(RectLayout, SafeAreaAnchors) {
    auto [mn, mx] = RectTransform::AnchorsForArea({0, 0, 1080, 2400}, 1080, 2400);
    EXPECT_EQ(mn, Vector2(0.f));
    EXPECT_EQ(mx, Vector2(1.f));
    auto [mn2, mx2] = RectTransform::AnchorsForArea({0, 48, 1080, 2232}, 1080, 2400);
    // 48 / 2400 is 0.02, and the upper edge is (48 + 2232) / 2400 = 0.95.
    EXPECT_FLOAT_EQ(mn2.y, 0.02f);
    EXPECT_FLOAT_EQ(mx2.y, 0.95f);
    Screen::SetSize(1080, 2400);
    RectTransform& canvas = MakeCanvas();
    RectTransform& safe = MakeRect("Safe", &canvas);
    safe.FitToArea({0, 48, 1080, 2232}, 1080, 2400);
    // MakeRect left a size delta of 100 x 100. With zero the rect fills exactly the span between
    // its anchors, which is pixels 48 to 2280 again.
    safe.SetSizeDelta(Vector2(0.f));
    auto w = safe.GetWorldCorners();
    EXPECT_NEAR(w[0].y, 48.f, 1e-2f);
    EXPECT_NEAR(w[2].y, 2280.f, 1e-2f);
}
