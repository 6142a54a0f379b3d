/*
 * Drives a slider, a dropdown, a toggle and a scroll view with injected pointer input and checks
 * their values, their events and the rectangles they move. A test builds a small tree on a canvas,
 * puts the control on an object whose Image pointer rays can hit and, where events matter,
 * subscribes a lambda that records them. Injected input is followed by Frame() before the state is
 * read. Positions count from the lower-left corner, with y going up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

class Controls : public testing_support::UiTest {
protected:
    // A 200-unit slider at x 80..280, y 300..320, with fill and handle areas.
    Slider* MakeSlider(RectTransform& canvas) {
        RectTransform& root = MakeRect("Slider", &canvas, Vector2(0.f), Vector2(0.f), {80, 300}, {200, 20}, Vector2(0.f));
        root.GetGameObject().AddComponent<Image>();
        RectTransform& fillArea = MakeRect("Fill Area", &root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& fill = MakeRect("Fill", &fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        fill.GetGameObject().AddComponent<Image>();
        RectTransform& slide = MakeRect("Handle Slide Area", &root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Anchored to the left edge and stretched over the height, the handle is 20 wide and
        // centred on its anchor, so at value 0 it covers x 70 to 90. A press at x 130 therefore
        // lands on the bare track.
        RectTransform& handle = MakeRect("Handle", &slide, {0, 0}, {0, 1}, {0, 0}, {20, 0});
        handle.GetGameObject().AddComponent<Image>();
        auto* s = root.GetGameObject().AddComponent<Slider>();
        // The slider shows its value by moving anchors: the fill's right anchor and the handle's
        // anchor go to the value's share of the range. Both areas are as wide as the root, so a
        // share of 0.25 lies at x 130.
        s->SetFillRect(&fill);
        s->SetHandleRect(&handle);
        return s;
    }
};

TEST_F(Controls, DraggingAcrossASliderChangesItsValue) {
    RectTransform& canvas = MakeCanvas();
    Slider* s = MakeSlider(canvas);
    s->SetMaxValue(10.f);
    std::vector<float> changes;
    s->OnValueChanged.Add([&](float v) { changes.push_back(v); });
    Frame();

    // A press on the track jumps to the pointer: a quarter of the way.
    Input::InjectPointerDown({130, 310});
    Frame();
    EXPECT_NEAR(s->Value(), 2.5f, 1e-4f);
    EXPECT_TRUE(s->IsPressed());
    // These moves run at y 330, above the slider's top edge at 320, and still count because the
    // press has tied the pointer to the slider. x 160, 200 and 240 stand for 4, 6 and 8; x 400
    // would be 16.
    for (float x : {160.f, 200.f, 240.f, 400.f}) {
        Input::InjectPointerMove({x, 330});
        Frame();
    }
    Input::InjectPointerUp({400, 330});
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 10.f); // dragged past the end: clamped
    EXPECT_FALSE(s->IsPressed());
    ASSERT_GE(changes.size(), 4u);
    EXPECT_FLOAT_EQ(changes.back(), 10.f);
    // Fill and handle follow the value.
    EXPECT_FLOAT_EQ(s->FillRect()->AnchorMax().x, 1.f);
    EXPECT_FLOAT_EQ(s->HandleRect()->AnchorMin().x, 1.f);

    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->Value(), 3.f);
    // The fill follows the rounded value: 3 of 10 is 0.3, not the 0.34 that was passed in.
    EXPECT_FLOAT_EQ(s->FillRect()->AnchorMax().x, 0.3f);
    size_t before = changes.size();
    s->SetValue(3.2f); // rounds to the same value: no event
    EXPECT_EQ(changes.size(), before);
}

TEST_F(Controls, GrabbingTheHandleDoesNotJump) {
    RectTransform& canvas = MakeCanvas();
    Slider* s = MakeSlider(canvas);
    s->SetValue(0.5f);
    Frame();
    // The handle's centre is at x 180; grabbed 6 units right of it.
    Input::InjectPointerDown({186, 310});
    // The handle covers x 170 to 190, so 186 hits it. The 6 units between pointer and centre are
    // kept as an offset; without it the press alone would give (186 - 80) / 200 = 0.53.
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 0.5f);
    Input::InjectPointerMove({206, 310});
    Frame();
    // The handle's centre goes to 206 - 6 = 200, and (200 - 80) / 200 = 0.6 on the default range
    // of 0 to 1.
    EXPECT_NEAR(s->Value(), 0.6f, 1e-4f);
    Input::InjectPointerUp({206, 310});
    Frame();
}

TEST_F(Controls, DropdownSelectionRaisesOneChange) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& root = MakeRect("Languages", &canvas, Vector2(0.f), Vector2(0.f), {80, 400}, {200, 40}, Vector2(0.f));
    root.GetGameObject().AddComponent<Image>();
    RectTransform& label = MakeRect("Label", &root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* caption = label.GetGameObject().AddComponent<Text>();
    // The label covers the whole control, so it must let rays through for a tap to reach the
    // root's Image.
    caption->SetRaycastTarget(false);
    auto* d = root.GetGameObject().AddComponent<Dropdown>();
    d->AddOptions({"English", "Russian", "German"});
    std::vector<int> changes;
    d->OnValueChanged.Add([&](int v) { changes.push_back(v); });
    // The caption is found on the control's child in data; here it is set by hand.
    d->SetCaptionText(caption);
    d->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->GetText(), "English");
    Frame();

    Tap({180, 420});
    ASSERT_TRUE(d->IsExpanded());
    auto items = d->ListItems();
    // Stops the test here on a wrong count, since items[1] is read next.
    ASSERT_EQ(items.size(), 3u);
    // The list opens under the control, one row per option, above everything.
    auto* second = dynamic_cast<RectTransform*>(&items[1]->GetTransform());
    auto c = second->GetWorldCorners();
    // Rows are as tall as the control, 40 units, and hang from its bottom edge at 400: the first
    // covers y 360 to 400, the second 320 to 360. The tap at y 340 hits the middle of the second.
    EXPECT_NEAR(c[2].y, 360.f, 1e-3f);
    EXPECT_NEAR(c[0].y, 320.f, 1e-3f);
    Tap({180, 340});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(d->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Russian");

    // Choosing the shown option again changes nothing; a click beside the list closes it.
    Tap({180, 420});
    Tap({180, 340});
    EXPECT_EQ(changes, std::vector<int>{1});
    Tap({180, 420});
    ASSERT_TRUE(d->IsExpanded());
    Tap({10, 10});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->Value(), 1);

    d->SetValue(7); // clamped to the last option
    EXPECT_EQ(d->Value(), 2);
    // The event carries the clamped index 2, not the 7 that was asked for.
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    d->ClearOptions();
    EXPECT_EQ(d->Value(), 0);

    // An option's picture shows beside its text in the list.
    auto flag = Sprite::Solid(8, 200, 30, 30);
    d->SetOptions({{"Deutsch", flag}, {"English", nullptr}});
    // Opens the list without a tap; its rows come from the two new options.
    d->Show();
    ASSERT_EQ(d->ListItems().size(), 2u);
    Transform* pic = d->ListItems()[0]->GetTransform().Find("Item Image");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetGameObject().GetComponent<Image>()->GetSprite(), flag);
    // An option with a null picture gets no such child, so code that looks for it must expect
    // null.
    EXPECT_EQ(d->ListItems()[1]->GetTransform().Find("Item Image"), nullptr);
}

TEST_F(Controls, ToggleFlipsOnClickOnly) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& root = MakeRect("Sound", &canvas, Vector2(0.f), Vector2(0.f), {0, 0}, {50, 50}, Vector2(0.f));
    root.GetGameObject().AddComponent<Image>();
    RectTransform& mark = MakeRect("Check", &root);
    auto* check = mark.GetGameObject().AddComponent<Image>();
    auto* t = root.GetGameObject().AddComponent<Toggle>();
    std::vector<bool> seen;
    t->OnValueChanged.Add([&](bool v) { seen.push_back(v); });
    t->SetCheckGraphic(check);
    // Sets the starting state silently: the check mark's Image is disabled, yet no event is
    // recorded.
    t->SetIsOnWithoutNotify(false);
    Frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(check->Enabled());
    Tap({25, 25});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(seen, std::vector<bool>{true});
    t->SetInteractable(false);
    Tap({25, 25});
    EXPECT_TRUE(t->IsOn());
    // A tap on a toggle that is not interactable neither flips it nor raises an event.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Controls, ScrollViewDragStaysWithinItsContent) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& view = MakeRect("View", &canvas, Vector2(0.f), Vector2(0.f), {0, 100}, {360, 300}, Vector2(0.f));
    view.GetGameObject().AddComponent<Image>();
    // The content hangs from the view's top edge by its own top edge, so its anchored y is the
    // distance scrolled. It can run from 0 to 900 - 300 = 600.
    RectTransform& content = MakeRect("Content", &view, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(&content);
    Frame();
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.f); // at the top
    Drag({180, 200}, {180, 400}, 4); // pull up by 200
    EXPECT_NEAR(content.AnchoredPosition().y, 200.f, 1e-3f); // follows the finger from the press
    Drag({180, 150}, {180, 390}, 4);
    Drag({180, 150}, {180, 390}, 4);
    // Two drags of 240 after the first 200 would reach 680; the position stops at 600.
    EXPECT_NEAR(content.AnchoredPosition().y, 600.f, 1e-3f); // bottom reached, no further
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.f);
    scroll->SetNormalizedPosition({0.f, 0.5f});
    // Normalized y counts from the bottom, so the offset is (1 - 0.5) * 600 = 300.
    EXPECT_NEAR(content.AnchoredPosition().y, 300.f, 1e-3f);
}
