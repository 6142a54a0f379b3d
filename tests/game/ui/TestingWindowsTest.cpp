// The tester's windows from their shipped templates: the step slider's
// snapping, its circles and items, the glide back, and the chest jump's keys.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/Save.h"
#include "game/ui/framework/SliderHandle.h"
#include "game/ui/windows/testing/CheatsHotkeys.h"
#include "game/ui/windows/testing/SliderControl.h"
#include "game/ui/windows/testing/SliderControlWindow.h"
#include "game/ui/windows/testing/SliderItem.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/testing/TestPlayWindow.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;

namespace {

// Checks the step slider and the tester's shortcuts against the shipped templates. ShowSlider
// opens the slider window and records the states it reports in picked, so a test can compare both
// the slider's value and the exact list of picks. A pick comes from pressing an item or dragging
// the handle over a halfway point, and the glide that follows moves the value without adding
// another. Frame takes a time step where the speed of that glide is measured.
class TestingWindows : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;
    // The states reported by the slider window, in the order they came.
    std::vector<uint32_t> picked;

    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ScreensSetup::Open(W);
    }
    void TearDown() override {
        // The chest test registers a Configs that is a local variable and is gone by now, so the
        // locator lets go of it before the rest is closed.
        ConfigsLocator::Set(nullptr);
        testing_support::ScreensSetup::Close();
        EngineTest::TearDown();
    }
    static engine::Vector2 Centre(engine::Component& c) {
        auto k = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
    // The slider window over `states`, its picks recorded, its layout settled.
    SliderControl& ShowSlider(std::vector<uint32_t> states) {
        auto* w = W->ShowWindow<SliderControlWindow>(states);
        EXPECT_NE(w, nullptr);
        // Each call adds another handler, so calling this twice for the same window in one test
        // would record each pick twice.
        w->OnButtonClick.Add([this](uint32_t s) { picked.push_back(s); });
        Frames(30); // open animation, then the fit to the circles
        return *w->Control();
    }
};

TEST_F(TestingWindows, FourStatesMakeFourCirclePairsAndThreeItems) {
    // The slider runs from 0 to the number of states less one, here 0 to 3. Four states still give
    // three items, while two states below give two.
    SliderControl& control = ShowSlider({10, 20, 30, 40});
    EXPECT_EQ(control.ItemsCount(), 3);
    EXPECT_EQ(control.CirclesCount(), 4);
    EXPECT_FLOAT_EQ(control.GetSlider()->MaxValue(), 3.f);
    EXPECT_FALSE(control.Handle()->IsShowing()) << "no state picked yet";

    // Shown again with two states: the old items and circles are gone.
    W->ShowWindow<SliderControlWindow>(std::vector<uint32_t>{1, 2});
    // The window is shown a second time and keeps its control, so the reference from the first
    // time still holds. A few frames are enough to swap the copies.
    Frames(3);
    EXPECT_EQ(control.ItemsCount(), 2);
    EXPECT_EQ(control.CirclesCount(), 2);
    EXPECT_FLOAT_EQ(control.GetSlider()->MaxValue(), 1.f);
    auto* items = control.GetTransform().Find("ItemsPanel/Items");
    int shownItems = 0;
    for (engine::Transform* t : items->Children()) shownItems += t->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shownItems, 2) << "the template is switched off and the old copies destroyed";
}

TEST_F(TestingWindows, ValueStretchesOfTheItems) {
    // A half belongs to the lower item: 0.5 gives 0 and 0.51 gives 1. Beyond the last item's place
    // the answer is -1, as for 2.2 with three items, though a single item still takes 0.5.
    struct Case {
        float value;
        int items, index;
    } cases[] = {{0.f, 3, 0}, {0.5f, 3, 0}, {0.51f, 3, 1}, {1.5f, 3, 1}, {1.6f, 3, 2}, {2.f, 3, 2},
                 {2.2f, 3, -1}, {0.5f, 1, 0}, {0.7f, 1, -1}, {1.f, 2, 1}, {3.f, 3, -1}};
    for (const Case& c : cases) EXPECT_EQ(SliderControl::IndexForValue(c.value, c.items), c.index) << c.value;
}

TEST_F(TestingWindows, DraggingAcrossHalfWayPicksTheNextStateOnce) {
    SliderControl& control = ShowSlider({7, 8, 9});
    // Pressing the first item picks state 7 and brings up the handle, which has to be visible
    // before it can be dragged.
    engine::Input::InjectPointerDown(Centre(*control.ItemAt(0)));
    Frame();
    engine::Input::InjectPointerUp(Centre(*control.ItemAt(0)));
    Frames(2);
    ASSERT_EQ(picked, std::vector<uint32_t>{7});
    ASSERT_TRUE(control.Handle()->IsShowing());
    EXPECT_FLOAT_EQ(control.GetSlider()->Value(), 0.f);

    // Grab the handle and drag it to 0.8 of the way to the second circle.
    engine::Vector2 from = Centre(*control.Handle());
    engine::Vector2 to = Centre(*control.ItemAt(1));
    // Keeps the drag level, so the distance covered is along the slider alone.
    to.y = from.y;
    engine::Input::InjectPointerDown(from);
    Frame();
    // Sixteen steps of 0.05 make 0.8. The value passes 0.5 after the tenth step, and the steps
    // that follow must not pick state 8 again.
    for (int i = 1; i <= 16; ++i) {
        engine::Input::InjectPointerMove(from + (to - from) * (0.05f * i));
        Frame();
    }
    EXPECT_NEAR(control.GetSlider()->Value(), 0.8f, 0.05f);
    EXPECT_EQ(picked, (std::vector<uint32_t>{7, 8})) << "one pick when the handle crossed 0.5";
    EXPECT_TRUE(control.ItemAt(1)->IsActive());
    EXPECT_FALSE(control.ItemAt(0)->IsActive());

    // Let go between the circles: the handle glides to the picked state.
    engine::Input::InjectPointerUp(from + (to - from) * 0.8f);
    // The remaining 0.2 takes 0.01 seconds at 20 units a second, less than one ordinary frame, so
    // the second frame reaches 1.
    Frames(2); // the release is handled after this frame's update
    EXPECT_FLOAT_EQ(control.GetSlider()->Value(), 1.f);
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(TestingWindows, LetGoTheHandleGlidesBackAtTwentyUnitsASecond) {
    SliderControl& control = ShowSlider({1, 2, 3});
    engine::Input::InjectPointerDown(Centre(*control.ItemAt(2)));
    Frame();
    engine::Input::InjectPointerUp(Centre(*control.ItemAt(2)));
    Frame();
    EXPECT_FLOAT_EQ(control.GetSlider()->Value(), 2.f) << "the first pick jumps straight to its state";
    // Moves the handle off its state by hand, leaving the pick at 2 as the target to return to.
    control.GetSlider()->SetValue(0.6f);
    // 20 units a second for 0.01 seconds is 0.2, so 0.6 becomes 0.8. The next 0.05 seconds add 1.0
    // and give 1.8, and the step after that stops at 2 and does not run on to 2.8.
    Frame(0.01f);
    EXPECT_NEAR(control.GetSlider()->Value(), 0.8f, 1e-4f);
    Frame(0.05f);
    EXPECT_NEAR(control.GetSlider()->Value(), 1.8f, 1e-4f);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(control.GetSlider()->Value(), 2.f);
    EXPECT_EQ(picked, std::vector<uint32_t>{3}) << "gliding picks nothing";

    // A press on another item picks it and keeps the slider where it is; the glide follows.
    engine::Input::InjectPointerDown(Centre(*control.ItemAt(0)));
    // The press alone makes the pick, before any release. Its own frame leaves the value at 2, and
    // the frame after moves it by 0.2 to 1.8.
    Frame(0.01f);
    EXPECT_EQ(picked, (std::vector<uint32_t>{3, 1}));
    EXPECT_FLOAT_EQ(control.GetSlider()->Value(), 2.f) << "an item was active: no jump";
    Frame(0.01f);
    EXPECT_NEAR(control.GetSlider()->Value(), 1.8f, 1e-4f);
    engine::Input::InjectPointerUp(Centre(*control.ItemAt(0)));
}

TEST_F(TestingWindows, ChestJumpLeavesExactlyThreeKeysAndClosesTheTestWindow) {
    auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
    // Registered by address, so it has to live until the last window in this test has used it.
    Configs configs;
    ConfigsLocator::Set(&configs);
    configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes())));
    // Fewer keys than three, exactly three and far more, so the jump is seen both adding and
    // taking away.
    for (uint32_t held : {0u, 2u, 3u, 250u}) {
        // 1000 is more than the largest case or the three keys left by the pass before, so the
        // amount added next decides the start.
        Save::Inventory().RemoveConsumableItem(EnumConsumable::KEY, 1000);
        Save::Inventory().AddConsumableItem(EnumConsumable::KEY, held);
        auto* test = W->ShowWindow<TestPlayWindow>();
        ASSERT_NE(test, nullptr);
        Frames(30);
        test->ShowChest();
        // Read before the next frame: the keys are right as soon as the call returns, while the
        // windows change over during the frames below.
        EXPECT_EQ(Save::Inventory().GetConsumableItemAmount(EnumConsumable::KEY), 3u) << held;
        Frames(30);
        EXPECT_FALSE(W->IsWindowVisible<TestPlayWindow>());
        EXPECT_EQ(W->GetWindow<TestPlayWindow>(), nullptr) << "closed, not just hidden";
        ASSERT_TRUE(W->IsWindowVisible<ChestsWindow>()) << held;
        EXPECT_EQ(W->GetWindow<ChestsWindow>()->Chests().size(), 9u);
        // Clears the way for the next pass, which again expects to start from the test window.
        W->CloseWindow<ChestsWindow>();
        Frames(2);
    }
}

TEST_F(TestingWindows, SpaceToggleRemovesItselfWhenMade) {
    auto* go = engine::GameObject::Create("Cheats");
    go->AddComponent<CheatsHotkeys>();
    Frame();
    // Only the component goes. The object it was added to is still there to be asked.
    EXPECT_EQ(go->GetComponent<CheatsHotkeys>(), nullptr);
}

} // namespace
