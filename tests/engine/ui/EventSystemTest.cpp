/*
 * Checks which UI object receives a pointer press, and when a press and its release make a click.
 * Buttons are laid over one another on a canvas of 360 by 640 units, and counters raised by their
 * callbacks show who reacted. Within a canvas a later sibling lies on top; between canvases the
 * sorting order decides. Injected input is followed by Frame() before counters are read. Counts
 * add up through a test, except in the swipe test, which resets them, so later expectations depend
 * on earlier steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClickCatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
struct Counts {
    int clicks = 0, presses = 0, releases = 0;
};
} // namespace

class EventRouting : public testing_support::UiTest {
protected:
    // Builds a button whose lower-left corner is at pos, measured from the parent's lower-left
    // corner. The Image gives rays something to hit. The callbacks keep a reference to counts, so
    // it must outlive any event the button can still raise.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Counts& counts) {
        RectTransform& rt = MakeRect(name, parent, Vector2(0.f), Vector2(0.f), pos, size, Vector2(0.f));
        rt.GetGameObject().AddComponent<Image>();
        auto* b = rt.GetGameObject().AddComponent<Button>();
        b->OnClick.Add([&counts] { ++counts.clicks; });
        b->OnPress.Add([&counts] { ++counts.presses; });
        b->OnRelease.Add([&counts] { ++counts.releases; });
        return b;
    }
};

TEST_F(EventRouting, TopmostGraphicTakesTheClickAndOnePressReleaseIsOneClick) {
    RectTransform& canvas = MakeCanvas();
    Counts back, front;
    MakeButton("Back", &canvas, {0, 0}, {360, 640}, back);
    Button* f = MakeButton("Front", &canvas, {130, 270}, {100, 100}, front);
    Frame();

    Input::InjectPointerDown({180, 320});
    Frame();
    // The press is reported before the finger is lifted.
    EXPECT_EQ(front.presses, 1);
    EXPECT_EQ(front.clicks, 0);
    EXPECT_TRUE(f->IsPressed());
    Input::InjectPointerUp({180, 320});
    Frame();
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(front.releases, 1);
    // Front covers x 130 to 230 and y 270 to 370, inside Back, so the pointer was over both. The
    // one below hears nothing, not even the press.
    EXPECT_EQ(back.clicks + back.presses, 0);

    Tap({20, 20}); // outside the front button
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(front.clicks, 1);

    // Released somewhere else: released, but no click.
    Input::InjectPointerDown({180, 320});
    Frame();
    Input::InjectPointerMove({20, 20});
    Frame();
    Input::InjectPointerUp({20, 20});
    Frame();
    EXPECT_EQ(front.presses, 2);
    // The release goes to the button that was pressed, although the pointer is over Back by then.
    // Back gets no click either, because the press did not start on it.
    EXPECT_EQ(front.releases, 2);
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 1);
}

// A finger that wobbles on a button still taps it; one that swipes across it
// (steering under a card) and is lifted on it clicks nothing.
TEST_F(EventRouting, ASwipeThatEndsOnTheButtonIsNoClick) {
    RectTransform& canvas = MakeCanvas();
    Counts counts;
    MakeButton("Wide", &canvas, {0, 270}, {360, 100}, counts);
    Frame();
    const float swipe = EventSystem::SwipeDistance();
    // The limits are taken from SwipeDistance(), one unit to either side, so the cases follow a
    // changed threshold. Even the longest move ends at x 260, still on the button, which leaves
    // the distance as the one thing that decides.
    const struct { float dx; int clicks; } cases[] = {{0.f, 1}, {swipe - 1.f, 1}, {swipe + 1.f, 0}, {200.f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Assigning keeps the same object, so the references held by the button's callbacks stay
        // valid.
        counts = {};
        Input::InjectPointerDown({60, 320});
        Frame();
        Input::InjectPointerMove({60 + c.dx, 320});
        Frame();
        Input::InjectPointerUp({60 + c.dx, 320});
        Frame();
        // A swipe suppresses just the click; press and release are still reported.
        EXPECT_EQ(counts.presses, 1);
        EXPECT_EQ(counts.releases, 1);
        EXPECT_EQ(counts.clicks, c.clicks);
    }
}

TEST_F(EventRouting, RaysPassNonTargetsAndGroupsThatDoNotBlock) {
    RectTransform& canvas = MakeCanvas();
    Counts back, front;
    MakeButton("Back", &canvas, {0, 0}, {360, 640}, back);
    Button* f = MakeButton("Front", &canvas, {130, 270}, {100, 100}, front);
    Frame();

    // Without a raycast target the front button has no graphic to hit, so the same point reaches
    // Back.
    f->GetComponent<Image>()->SetRaycastTarget(false);
    Tap({180, 320});
    EXPECT_EQ(back.clicks, 1);
    f->GetComponent<Image>()->SetRaycastTarget(true);

    auto* group = f->GetGameObject().AddComponent<CanvasGroup>();
    // The group sits on the button's own object and takes its Image out of the ray test, though
    // the Image is a raycast target again.
    group->SetBlocksRaycasts(false);
    Tap({180, 320});
    EXPECT_EQ(back.clicks, 2);
    EXPECT_EQ(front.clicks, 0);

    // Not interactable still blocks the ray, but the button does nothing.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Tap({180, 320});
    // Back stays at 2: a disabled button swallows the tap instead of passing it on.
    EXPECT_EQ(back.clicks, 2);
    EXPECT_EQ(front.clicks + front.presses, 0);
    EXPECT_FALSE(f->IsInteractable());

    group->SetInteractable(true);
    Tap({180, 320});
    EXPECT_EQ(front.clicks, 1);
}

TEST_F(EventRouting, HigherSortingOrderWinsWhateverTheCreationOrder) {
    // The higher canvas is made first and both buttons cover the same square, so creation order
    // alone would favour the other one.
    RectTransform& top = MakeCanvas("Top", 10);
    RectTransform& bottom = MakeCanvas("Bottom", 0);
    Counts a, b;
    MakeButton("OnTop", &top, {100, 100}, {100, 100}, a);
    MakeButton("Below", &bottom, {100, 100}, {100, 100}, b);
    Frame();
    Tap({150, 150});
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    // RaycastAll also returns what is covered, ordered from front to back.
    auto hits = EventSystem::RaycastAll({150, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "OnTop");
}

TEST_F(EventRouting, ClickCatcherTakesClicksBesideThePanelOnly) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& catcherRect = MakeRect("Catcher", &canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* catcher = catcherRect.GetGameObject().AddComponent<ClickCatcher>();
    int caught = 0;
    catcher->OnClick.Add([&] { ++caught; });
    // The panel is a later sibling, so it lies over the catcher. Centred, it covers x 80 to 280
    // and y 220 to 420, which leaves (10, 10) to the catcher.
    RectTransform& panel = MakeRect("Panel", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, {200, 200});
    panel.GetGameObject().AddComponent<Image>();
    Frame();
    Tap({180, 320});
    EXPECT_EQ(caught, 0); // the panel's image takes the ray, nothing handles it
    Tap({10, 10});
    EXPECT_EQ(caught, 1);
}

TEST_F(EventRouting, MaskClipsHitsOutsideItsRectangle) {
    RectTransform& canvas = MakeCanvas();
    Counts back, inner;
    MakeButton("Back", &canvas, {0, 0}, {360, 640}, back);
    RectTransform& view = MakeRect("View", &canvas, Vector2(0.f), Vector2(0.f), {100, 100}, {100, 100}, Vector2(0.f));
    view.GetGameObject().AddComponent<Image>();
    view.GetGameObject().AddComponent<Mask>();
    // The tile covers x 150 to 250, but the view ends at x 200. A tap at 175 hits the visible
    // half; one at 225 is inside the tile's own rectangle but clipped, and falls through to Back.
    MakeButton("Tile", &view, {50, 0}, {100, 100}, inner); // half outside the view
    Frame();
    Tap({175, 150});
    EXPECT_EQ(inner.clicks, 1);
    Tap({225, 150});
    EXPECT_EQ(inner.clicks, 1);
    EXPECT_EQ(back.clicks, 1);
}

TEST_F(EventRouting, TemplateFromDataRoutesToItsButton) {
    GameObject* tpl = Resources::LoadTemplate("Test/UiButtons");
    ASSERT_NE(tpl, nullptr);
    // The screen is a copy of the loaded template. The positions expected below come from that
    // data, so changing its layout means changing these numbers.
    GameObject* screen = Instantiate(*tpl);
    Frame();
    auto* ok = screen->GetTransform().Find("Window/Ok")->GetGameObject().GetComponent<Button>();
    auto* back = screen->GetTransform().Find("Back")->GetGameObject().GetComponent<Button>();
    int okClicks = 0, backClicks = 0;
    ok->OnClick.Add([&] { ++okClicks; });
    back->OnClick.Add([&] { ++backClicks; });
    // GetTransform() gives the base type; the corners need a RectTransform, and a failed cast
    // yields null, which the next check catches.
    auto* okRect = dynamic_cast<RectTransform*>(&ok->GetTransform());
    ASSERT_NE(okRect, nullptr);
    // Window centre (180, 420); its bottom edge at 320; the button 10 above it.
    auto c = okRect->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 120.f, 1e-3f);
    EXPECT_NEAR(c[0].y, 330.f, 1e-3f);
    Tap({180, 350});
    EXPECT_EQ(okClicks, 1);
    // The group is on the window, the parent of Ok, and applies to its children too: the same tap
    // now passes the button and reaches Back.
    screen->GetTransform().Find("Window")->GetGameObject().GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap({180, 350});
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backClicks, 1);

    auto* preview = screen->GetTransform().Find("Preview")->GetGameObject().GetComponent<RawImage>();
    // The test assigns no render texture itself, so this one must have come with the template.
    // Both pointers are checked before the size is read.
    ASSERT_TRUE(preview && preview->GetRenderTexture());
    EXPECT_EQ(preview->GetRenderTexture()->Width(), 64);
    EXPECT_NE(preview->MainTexture(), nullptr);
}
