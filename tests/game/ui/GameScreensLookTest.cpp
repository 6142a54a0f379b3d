// The end-of-run screens as the player sees them: the shipped templates drawn
// over the camera rig's background in a portrait frame. Checks what the eye
// would: a white card in the middle with a green header, the coins counter's
// dark pill at the top left, the score in orange. TROLLEON_KEEP_PICTURES=1
// keeps the pictures (win_window.png, lose_window.png beside the tests).
#include <gtest/gtest.h>


#include "engine/core/Layers.h"
#include "engine/platform/Subsystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "game/core/Assets.h"
#include "game/economy/Save.h"
#include "game/services/Ads.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/ui/windows/run/InputHintWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/run/PathEstimatePresenter.h"
#include "game/ui/windows/run/ProductCounterPresenter.h"
#include "game/ui/windows/run/WinWindow.h"
#include "tests/game/ui/ScreensSetup.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace game;
using testing_support::Rgb;

namespace {

class GameScreensLook : public testing_support::RenderTest {
protected:
    WindowsController* W = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        engine::Window::Close();
        ASSERT_TRUE(engine::Window::Open(360, 640, true, "screens"));
        testing_support::ScreensSetup::Open(W);
    }
    void TearDown() override {
        testing_support::ScreensSetup::Close();
        engine::Window::Close();
        RenderTest::TearDown();
    }
    engine::Picture Render() {
        for (engine::Subsystem* sub : engine::Subsystems::All()) sub->OnRender();
        return engine::Screenshot::Capture();
    }
    static Rgb At(const engine::Picture& p, float fx, float fy) {
        const int x = static_cast<int>(fx * p.width), y = static_cast<int>(fy * p.height);
        return Mean(p, x - 2, y - 2, x + 2, y + 2);
    }
    // The centre of an element as a fraction of the frame (from the bottom left).
    static std::pair<float, float> Where(engine::Component& c) {
        auto k = c.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(k[0].x + k[2].x) * 0.5f / engine::Window::DrawableWidth(),
                (k[0].y + k[2].y) * 0.5f / engine::Window::DrawableHeight()};
    }
};

TEST_F(GameScreensLook, WinAndLoseCardsOverTheGame) {
    Save::Inventory().AddConsumableItem(EnumConsumable::COIN, 1250);
    W->ShowWindow<CoinsCounterWindow>();
    auto* win = W->ShowWindow<WinWindow>();
    Frames(60 * 4); // opened, the coin camera made, the skip control up
    engine::Picture p = Render();
    Keep(p, "win_window");
    Rgb card = At(p, 0.5f, 0.42f);
    EXPECT_GT(card.Luma(), 0.9f) << "a white card in the middle";
    auto [hx, hy] = Where(*win->GetTransform().Find("Panel/Header")->GetGameObject().GetComponent<engine::Component>());
    Rgb header = At(p, hx - 0.2f, hy);
    EXPECT_GT(header.g, header.r + 0.2f) << "a green header";
    auto [sx, sy] = Where(*win->Counter());
    EXPECT_LT(sy, hy) << "the coins won sit on the card below its header";
    EXPECT_NEAR(sx, 0.5f, 0.15f);
    EXPECT_EQ(win->Counter()->GetText(), "+0");
    auto [cx, cy] = Where(*W->GetWindow<CoinsCounterWindow>()->CoinsLabel());
    EXPECT_LT(cx, 0.5f);
    EXPECT_GT(cy, 0.85f);
    EXPECT_EQ(W->GetWindow<CoinsCounterWindow>()->CoinsLabel()->GetText(), "1250");
    Rgb pill = At(p, 0.385f, cy); // right of the number, inside the pill
    EXPECT_LT(pill.Luma(), 0.5f) << "the counter's dark pill";

    W->HideVisibleStack();
    Frames(30);
    W->ShowWindow<LoseWindow>();
    Frames(60 * 4);
    engine::Picture lose = Render();
    Keep(lose, "lose_window");
    EXPECT_GT(At(lose, 0.5f, 0.42f).Luma(), 0.9f);
}

TEST_F(GameScreensLook, RunOverlaysTheBarTheCountAndTheSteeringHint) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<PlayerInput>();
    input->SetEnabled(false);
    W->ShowWindow<PathEstimatePresenter>()->Slider()->SetFillAmount(0.4f);
    W->ShowWindow<ProductCounterPresenter>();
    W->ShowWindow<InputHintWindow>(input);
    Frames(50);
    engine::Picture p = Render();
    Keep(p, "run_overlays");
    auto [bx, by] = Where(*W->GetWindow<PathEstimatePresenter>()->Slider());
    EXPECT_GT(At(p, bx - 0.2f, by).g, 0.6f) << "the filled part of the bar is green";
    EXPECT_LT(At(p, bx + 0.2f, by).g, 0.6f) << "the rest is dark";
    // The hand sits between the runner (the lower third) and the horizon,
    // and the caption is light on a dark backing whatever the floor is.
    auto whiteIn = [&](float from, float to) {
        int white = 0;
        for (int y = static_cast<int>(from * p.height); y < static_cast<int>(to * p.height); y += 4)
            for (int x = 0; x < p.width; x += 4) white += Mean(p, x, y, x + 1, y + 1).Luma() > 0.97f;
        return white;
    };
    EXPECT_GT(whiteIn(0.35f, 0.75f), 60);
    EXPECT_LT(whiteIn(0.f, 0.33f), 10) << "nothing of the hint over the runner";
    auto* caption = W->GetWindow<InputHintWindow>()->GetTransform().Find("Root/Caption");
    ASSERT_NE(caption, nullptr);
    auto [cx, cy] = Where(*caption->GetGameObject().GetComponent<engine::Image>());
    EXPECT_LT(At(p, cx - 0.22f, cy).Luma(), 0.3f) << "the caption's backing";
    EXPECT_GT(cy, 0.33f);
}

} // namespace
