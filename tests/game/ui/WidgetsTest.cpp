// The small pieces the screens share: the check box, the custom slider's
// handle, the level reward bar and the product counter.
#include <gtest/gtest.h>

#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autogen/ConfLevelRewardItem.h"
#include "game/core/Assets.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/ui/framework/CheckBox.h"
#include "game/ui/framework/CustomSlider.h"
#include "game/ui/framework/SafeArea.h"
#include "game/ui/framework/SliderHandle.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"
#include "game/ui/windows/run/ProductCounterPresenter.h"
#include "tests/engine/EngineTestFixture.h"

using namespace game;

namespace {

// Tries out small widgets one at a time, each made from a test template or built by hand, without
// the windows controller. Most steps call a widget's methods or raise its events directly and then
// read the visible result from its Text, Image or transform. Frame is called where a widget does
// its subscribing or fitting on its first frame. What happens before that frame is therefore part
// of what is tested.
class Widgets : public testing_support::EngineTest {
protected:
    // Makes a new instance from the template at this path and names the path if that fails.
    engine::GameObject* Make(const std::string& path) {
        engine::GameObject* go = Assets::Create<engine::GameObject>(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
};

TEST_F(Widgets, CheckBoxChangesOnlyOnAnInteractableClick) {
    auto* box = Make("UI/Test/CheckBox")->GetComponent<CheckBox>();
    Frame(); // subscribes to its button
    std::vector<bool> raised;
    box->OnChangeState.Add([&](bool v) { raised.push_back(v); });
    auto* button = box->GetGameObject().GetComponent<engine::Button>();
    auto* on = box->GetTransform().Find("On");
    // Setting the state from code changes the picture but raises no event, so listeners hear about
    // clicks alone.
    box->SetState(false);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(on->GetGameObject().ActiveSelf());
    button->OnClick.Invoke();
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    EXPECT_TRUE(on->GetGameObject().ActiveSelf());
    // The button's target graphic is now the image of the checked state.
    EXPECT_EQ(button->TargetGraphic(), on->GetGameObject().GetComponent<engine::Image>());
    box->SetInteractable(false);
    // Raises the event directly, without a pointer, so it is the check box's own test for being
    // interactable that has to stop the change.
    button->OnClick.Invoke();
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(Widgets, CustomSliderTellsItsHandleWhileHeld) {
    auto* slider = Make("UI/Test/Slider")->GetComponent<CustomSlider>();
    ASSERT_NE(slider->Handle(), nullptr);
    engine::PointerEventData e;
    slider->OnPointerDown(e);
    EXPECT_TRUE(slider->Handle()->HandleIsPressed);
    slider->OnPointerUp(e);
    EXPECT_FALSE(slider->Handle()->HandleIsPressed);
    // Pressed again first, so that the flag is true and the check after hiding the handle proves
    // that it was cleared.
    slider->OnPointerDown(e);
    slider->Handle()->SetShowState(false); // a switched-off handle is not held
    EXPECT_FALSE(slider->Handle()->HandleIsPressed);
}

TEST_F(Widgets, LevelRewardBarShowsTheStartAndFillsInTwoSeconds) {
    auto* filler = Make("UI/Test/LevelRewardFiller")->GetComponentInChildren<LevelRewardFiller>();
    ConfLevelRewardItem item;
    // The text shows whole percent, rounded to the nearest: 0.4 gives 0, 37.6 gives 38, and 99.6
    // already reads 100.
    const struct { float progress; const char* text; } shown[] = {{0.4f, "0%"}, {37.6f, "38%"}, {99.6f, "100%"}};
    for (const auto& s : shown) {
        filler->SetItem(item, s.progress);
        EXPECT_EQ(filler->ProgressText()->GetText(), s.text) << s.progress;
    }
    filler->SetItem(item, 37.4f);
    EXPECT_EQ(filler->ProgressText()->GetText(), "37%");
    // The bar keeps the exact share, 0.374, where the text has rounded to 37%.
    EXPECT_NEAR(filler->FillingImage()->FillAmount(), 0.374f, 1e-5f);

    int completed = 0;
    filler->OnCompletedFilling.Add([&] { ++completed; });
    filler->FillTo(100.f);
    // Sixty frames are one of the two seconds. Half of the remaining way would be 0.374 + 0.626 *
    // 0.5 = 0.687, and easing out must have passed that.
    Frames(60); // half way, eased out: more than half filled
    EXPECT_GT(filler->FillingImage()->FillAmount(), 0.374f + (1.f - 0.374f) * 0.5f);
    EXPECT_EQ(completed, 0);
    // 122 frames in all, two more than the two seconds need, so rounding of the frame time cannot
    // leave the bar just short. The count also shows that the end is reported once.
    Frames(62);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(filler->FillingImage()->FillAmount(), 1.f);
    EXPECT_EQ(filler->ProgressText()->GetText(), "100%");
}

TEST_F(Widgets, ProductCounterFollowsTheCharacterItIsGiven) {
    auto* counter = Make("UI/Test/ProductCounter")->GetComponent<ProductCounterPresenter>();
    auto* label = counter->GetTransform().Find("Count")->GetGameObject().GetComponent<engine::Text>();
    auto* first = engine::GameObject::Create("First")->AddComponent<PlayerCharacter>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<PlayerCharacter>();
    first->SetCollectedProductsScore(3);
    second->SetCollectedProductsScore(11);
    counter->SetPlayerCharacter(first);
    Frame(); // subscribes on its first frame
    EXPECT_EQ(label->GetText(), "3");
    // No frame between the change and the check: the label follows the character's event at once.
    first->SetCollectedProductsScore(4);
    EXPECT_EQ(label->GetText(), "4");
    counter->SetPlayerCharacter(second);
    EXPECT_EQ(label->GetText(), "11"); // at once
    // A change on the first character after the switch shows whether the counter has dropped its
    // old subscription.
    first->SetCollectedProductsScore(9);
    EXPECT_EQ(label->GetText(), "11"); // the old character is ignored
}

TEST_F(Widgets, SafeAreaFitsThePanelOnceOnItsFirstFrame) {
    // The safe area goes in as pixels, and min and max are the anchors expected from it as shares
    // of the screen.
    struct Case {
        const char* name;
        engine::Rect safe; // pixels of a 400 x 800 screen; empty: the whole screen
        engine::Vector2 min, max;
    };
    // The second case starts 40 pixels up and is 720 high: 40 / 800 = 0.05 at the bottom and (40 +
    // 720) / 800 = 0.95 at the top.
    const Case cases[] = {
        {"no cut-outs", {0, 0, 0, 0}, {0, 0}, {1, 1}},
        {"notch and home bar", {0, 40, 400, 720}, {0, 0.05f}, {1, 0.95f}},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(400, 800);
        engine::Screen::SetSafeArea(c.safe);
        engine::GameObject* go = engine::GameObject::Create("Panel");
        // Anchors belong to a RectTransform, so the plain transform is replaced before SafeArea is
        // added. The reference is to the new transform.
        auto& rt = static_cast<engine::RectTransform&>(go->ReplaceTransform(engine::RectTransform::StaticType()));
        go->AddComponent<SafeArea>();
        Frame();
        EXPECT_NEAR(rt.AnchorMin().y, c.min.y, 1e-5f) << c.name;
        EXPECT_NEAR(rt.AnchorMax().y, c.max.y, 1e-5f) << c.name;
        EXPECT_NEAR(rt.AnchorMax().x, c.max.x, 1e-5f) << c.name;
        // This area would move the top anchor to 720 / 800 = 0.9, which differs from both expected
        // values, so following it would be noticed.
        engine::Screen::SetSafeArea({0, 0, 405, 720}); // later changes are not followed
        Frame();
        EXPECT_NEAR(rt.AnchorMax().y, c.max.y, 1e-5f) << c.name;
    }
    // The screen's values are static, so they are set back for whatever test comes next.
    engine::Screen::SetSafeArea({0, 0, 0, 0});
    engine::Screen::SetSize(405, 720);
}

} // namespace
