// Every window at every phone shape the game is laid out for (16:9, two tall
// phones, a tablet) and in a landscape desktop window (the game's portrait
// area between side bars): the visible buttons and texts of the windows that
// show together neither overlap one another nor leave the screen's safe area.
// A label inside its own button (or two parts of one button) is one control;
// a text counts by the box its letters take, not by its whole layout box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autogen/AllStructures.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"
#include "game/economy/Market.h"
#include "game/economy/Save.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/level/GameSettings.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/CoinsCounterWindow.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/main/QuitConfirmWindow.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/run/InputHintWindow.h"
#include "game/ui/windows/run/LoseWindow.h"
#include "game/ui/windows/run/PathEstimatePresenter.h"
#include "game/ui/windows/run/PauseWindow.h"
#include "game/ui/windows/run/ProductCounterPresenter.h"
#include "game/ui/windows/run/WinWindow.h"
#include "game/autogen/ConfDailyReward.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/DailyReward.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "game/ui/windows/testing/TestPlayWindow.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;

namespace {

struct Shape {
    int width, height;
};
// Window sizes: four phone shapes and a landscape desktop window.
constexpr Shape SHAPES[] = {{405, 720}, {360, 780}, {360, 800}, {600, 800}, {1280, 720}};

struct Box {
    std::string what;
    engine::Rect rect;
    const engine::GameObject* object;
    const engine::GameObject* control; // the button it belongs to, if any
};

class WindowShapes : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;
    Configs _configs;

    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ScreensSetup::Open(W);
        auto* bundle = Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
        ASSERT_NE(bundle, nullptr);
        ConfigsLocator::Set(&_configs);
        ASSERT_TRUE(_configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes()))));
        GameSettings::Load(_configs.Get<ConfGameLevels>("@game_levels"), _configs.Get<ConfGameBuffs>("@game_buffs"));
    }
    void TearDown() override {
        engine::Screen::SetSize(405, 720);
        engine::Screen::SetSafeArea({});
        GameSettings::Reset();
        testing_support::ScreensSetup::Close();
        ConfigsLocator::Set(nullptr);
        EngineTest::TearDown();
    }

    static const engine::GameObject* ButtonOf(const engine::GameObject& go) {
        for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
            if (t->GetGameObject().GetComponent<engine::Button>()) return &t->GetGameObject();
        return nullptr;
    }
    static bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
        for (const engine::Transform* t = &b->GetTransform(); t; t = t->Parent())
            if (&t->GetGameObject() == a) return true;
        return false;
    }
    static engine::Rect RectOf(const engine::GameObject& go) {
        auto k = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y};
    }
    // Where the letters are: the preferred size placed in the box by the alignment.
    static engine::Rect InkOf(const engine::Text& t) {
        const engine::Rect box = RectOf(t.GetGameObject());
        const engine::Rect local = t.GetGameObject().GetComponent<engine::RectTransform>()->GetRect();
        if (local.width <= 0.f || local.height <= 0.f) return box;
        const float sx = box.width / local.width, sy = box.height / local.height;
        const float w = std::min(box.width, t.PreferredWidth() * sx), h = std::min(box.height, t.PreferredHeight() * sy);
        const int a = static_cast<int>(t.Alignment()), column = a % 3, row = a / 3;
        return {box.x + (box.width - w) * 0.5f * static_cast<float>(column), box.y + (box.height - h) * 0.5f * static_cast<float>(2 - row), w, h};
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }
    std::vector<Box> VisibleControls() const {
        std::vector<Box> boxes;
        for (Window* w : W->GetVisibleStack()) {
            const std::string window = w->GetType().Name();
            for (engine::Button* b : w->GetGameObject().GetComponentsInChildren<engine::Button>())
                if (b->GetGameObject().ActiveInHierarchy())
                    boxes.push_back({window + "/" + b->GetGameObject().Name(), RectOf(b->GetGameObject()), &b->GetGameObject(), &b->GetGameObject()});
            for (engine::Text* t : w->GetGameObject().GetComponentsInChildren<engine::Text>())
                if (t->GetGameObject().ActiveInHierarchy() && !t->GetText().empty() && t->Alpha() > 0.01f)
                    boxes.push_back({window + "/" + t->GetGameObject().Name() + " \"" + t->GetText() + "\"", InkOf(*t),
                                     &t->GetGameObject(), ButtonOf(t->GetGameObject())});
        }
        return boxes;
    }
    // A window's card (its "Panel" with a picture) stays on the screen, and
    // every control on it keeps a margin from the card's edge: a button
    // touching the edge reads as falling off the card.
    void CheckCards(const std::string& set, const Shape& shape) {
        const engine::Rect safe = engine::Screen::SafeArea();
        for (Window* w : W->GetVisibleStack()) {
            const engine::Transform* panel = nullptr;
            for (const engine::Transform* c : w->GetTransform().Children())
                if (c->GetGameObject().Name() == "Panel" && c->GetGameObject().ActiveSelf() && c->GetGameObject().GetComponent<engine::Image>())
                    panel = c;
            if (!panel) continue;
            const std::string where = set + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ": " +
                                      std::string(w->GetType().Name());
            const engine::Rect card = RectOf(panel->GetGameObject());
            EXPECT_TRUE(Inside(card, safe)) << where << "'s card leaves the safe area (" << card.x << ", " << card.y << ", "
                                            << card.width << " x " << card.height << ")";
            const auto* canvas = panel->GetGameObject().GetComponentInParent<engine::Canvas>();
            const float inset = CARD_INSET * (canvas ? canvas->ScaleFactor() : 1.f);
            const engine::Rect inner{card.x + inset, card.y + inset, card.width - 2.f * inset, card.height - 2.f * inset};
            for (engine::Button* b : panel->GetGameObject().GetComponentsInChildren<engine::Button>()) {
                if (!b->GetGameObject().ActiveInHierarchy()) continue;
                const engine::Rect r = RectOf(b->GetGameObject());
                EXPECT_TRUE(Inside(r, inner)) << where << "/" << b->GetGameObject().Name() << " is closer than " << CARD_INSET
                                              << " to the card's edge (button " << r.x << ", " << r.y << ", " << r.width << " x "
                                              << r.height << "; card " << card.x << ", " << card.y << ", " << card.width << " x "
                                              << card.height << ")";
            }
        }
    }
    static constexpr float CARD_INSET = 8.f; // canvas units, as the headers sit

    void Check(const std::string& set, const Shape& shape) {
        CheckCards(set, shape);
        const std::vector<Box> boxes = VisibleControls();
        EXPECT_FALSE(boxes.empty()) << set;
        const engine::Rect safe = engine::Screen::SafeArea();
        for (const Box& b : boxes) {
            const engine::Rect& r = b.rect;
            EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.xMax() <= safe.xMax() + 0.5f && r.yMax() <= safe.yMax() + 0.5f)
                << set << " at " << shape.width << "x" << shape.height << ": " << b.what << " leaves the safe area (" << r.x << ", "
                << r.y << ", " << r.width << " x " << r.height << ")";
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                if (a.control && a.control == b.control) continue; // one button and its label
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                // A text drawn on a button (a price on a tile) is that button's label.
                if ((a.object == a.control && !b.control && Inside(b.rect, a.rect)) ||
                    (b.object == b.control && !a.control && Inside(a.rect, b.rect)))
                    continue;
                const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
                const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
                EXPECT_FALSE(w > 1.f && h > 1.f) << set << " at " << shape.width << "x" << shape.height << ": " << a.what << " overlaps "
                                                 << b.what;
            }
    }
};

TEST_F(WindowShapes, NothingOverlapsOrLeavesTheSafeAreaAtAnyShape) {
    auto* inputObject = engine::GameObject::Create("Input");
    auto* input = inputObject->AddComponent<PlayerInput>();
    input->SetEnabled(false);
    struct Set {
        const char* name;
        std::function<void()> show;
        float settle; // seconds for windows to slide in and skip buttons to appear
    };
    const Set sets[] = {
        {"main window with the coins counter", [&] { W->ShowWindow<MainWindow>(); W->ShowWindow<CoinsCounterWindow>(); }, 1.f},
        {"run presenters and the steering hint", [&] {
             W->ShowWindow<PathEstimatePresenter>();
             W->ShowWindow<ProductCounterPresenter>();
             W->ShowWindow<InputHintWindow>(input);
         }, 1.f},
        {"win window", [&] { W->ShowWindow<WinWindow>(); }, 4.5f},
        {"lose window", [&] { W->ShowWindow<LoseWindow>(); }, 4.5f},
        {"pause card", [&] { W->ShowWindow<PauseWindow>(); }, 1.f},
        {"quit question", [&] { W->ShowWindow<QuitConfirmWindow>(); }, 1.f},
        {"market", [&] {
             auto* market = W->GetOrCreateWindow<MarketUI>();
             market->SetMarket(std::make_shared<Market>(MainWindow::MARKET_CONFIG));
             market->Show();
         }, 1.5f},
        {"settings", [&] { W->ShowWindow<SettingsWindow>(); }, 1.f},
        {"chests", [&] { W->ShowWindow<ChestsWindow>(ChestsGenerator()); }, 1.5f},
        {"offline reward", [&] { W->ShowWindow<OfflineWindow>(250); }, 1.5f},
        {"daily reward", [&] {
             W->ShowWindow<DailyWindow>(std::make_shared<DailyReward>(_configs.Get<ConfDailyReward>(TestPlayWindow::DAILY_REWARD_CONFIG)));
         }, 1.5f},
        {"privacy information", [&] { W->ShowWindow<GDPRWindow>(); }, 1.f},
    };
    for (const Shape& shape : SHAPES) {
        engine::Screen::SetDrawableSize(shape.width, shape.height);
        // The game's area: the whole window, or a portrait area of it.
        EXPECT_LE(engine::Screen::Width(), engine::Screen::Height() * 3 / 4 + 1);
        for (const Set& s : sets) {
            W->CloseVisibleStack();
            Frames(30);
            engine::Time::SetTimeScale(1.f);
            s.show();
            Frames(static_cast<int>(s.settle * 60.f));
            Check(s.name, shape);
        }
    }
    W->CloseVisibleStack();
    Frames(30);
    engine::Time::SetTimeScale(1.f);
    engine::World::Destroy(inputObject);
}

// A landscape window: the game is a portrait area centred between side bars.
// The mouse reaches the game through the window's own pointer path: a click
// at the window's centre presses the control at the game's centre, and
// presses on the bars reach nothing (not even the dimmed background that a
// press inside the game's area closes the quit question with).
TEST_F(WindowShapes, ALandscapeWindowCentresThePortraitGameAndItsBarsTakeNoTouches) {
    engine::Screen::SetDrawableSize(1280, 720);
    ASSERT_EQ(engine::Screen::Width(), 540);
    ASSERT_EQ(engine::Screen::Height(), 720);
    EXPECT_EQ(engine::Screen::Viewport(), (engine::Rect{370.f, 0.f, 540.f, 720.f}));
    auto click = [&](float x, float y) {
        engine::Window::FeedPointer(0, x, y);
        Frame();
        const bool reached = engine::Input::GetMouseButton(0);
        engine::Window::FeedPointer(2, x, y);
        Frames(2);
        return reached;
    };

    auto* pause = W->ShowWindow<PauseWindow>();
    Frames(30);
    for (float x : {20.f, 369.f, 911.f, 1270.f}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(click(x, 360.f));
        EXPECT_TRUE(pause->IsVisible());
    }
    // The card's first control stands at the game's centre, so at the window's.
    EXPECT_TRUE(click(640.f, 360.f));
    Frames(30);
    EXPECT_FALSE(W->IsWindowVisible<PauseWindow>());
    engine::Time::SetTimeScale(1.f);

    W->ShowWindow<QuitConfirmWindow>();
    Frames(30);
    EXPECT_FALSE(click(100.f, 40.f));
    EXPECT_FALSE(click(1200.f, 700.f));
    // A drag that starts on a bar and ends in the game presses nothing either.
    engine::Window::FeedPointer(0, 300.f, 40.f);
    Frame();
    engine::Window::FeedPointer(1, 400.f, 40.f);
    Frame();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    engine::Window::FeedPointer(2, 400.f, 40.f);
    Frames(30);
    EXPECT_TRUE(W->IsWindowVisible<QuitConfirmWindow>());
    EXPECT_TRUE(click(380.f, 40.f)); // the dimmed background, inside the game
    Frames(30);
    EXPECT_FALSE(W->IsWindowVisible<QuitConfirmWindow>());
}

} // namespace
