// The settings, information and consent windows as the player sees them, in a
// portrait frame over the main window. TROLLEON_KEEP_PICTURES=1 keeps the
// pictures (settings_en.png, settings_de.png, settings_languages.png,
// information.png, consent.png beside the tests).
#include <gtest/gtest.h>

#include "engine/i18n/I18n.h"
#include "engine/platform/Subsystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/IDFAWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "tests/engine/render/RenderTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;
using testing_support::Rgb;

namespace {

// Shows the windows in a 405 by 720 frame and judges them by two measures: rectangles read from
// their RectTransforms and colours averaged out of a captured picture. Box and At both speak in
// fractions of the frame, so a corner from Box can tell At where to sample. SetUp opens the
// portrait window before the controller is made and stored in W. From there a test shows windows,
// steps frames until the animations are over, calls Render and then samples what came back.
class SettingsScreensLook : public testing_support::RenderTest {
protected:
    WindowsController* W = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // window and the controller would still be set up for a test that will not run.
        if (IsSkipped()) return;
        engine::I18n::Reset();
        engine::I18n::SetSystemLanguagesSource([] { return std::vector<std::string>{"en"}; });
        GameSettings::Reset();
        // The portrait frame takes the place of any window already open. If it cannot be opened,
        // the assertion ends SetUp here and the test body is not run.
        engine::Window::Close();
        ASSERT_TRUE(engine::Window::Open(405, 720, true, "screens"));
        testing_support::ScreensSetup::Open(W);
    }
    // googletest calls this after a skipped or failed SetUp too, so each step has to cope with
    // nothing having been set up. The windows' services go first, then the frame, then the
    // settings and language.
    void TearDown() override {
        testing_support::ScreensSetup::Close();
        engine::Window::Close();
        GameSettings::Reset();
        engine::I18n::SetSystemLanguagesSource(nullptr);
        engine::I18n::Reset();
        RenderTest::TearDown();
    }
    // Calls OnRender on each subsystem and captures afterwards, without a Frames step in between,
    // so the picture shows the state the last frame left behind.
    engine::Picture Render() {
        for (engine::Subsystem* sub : engine::Subsystems::All()) sub->OnRender();
        return engine::Screenshot::Capture();
    }
    // Averages a small patch around the point, so one odd pixel does not decide a check. In a
    // picture 405 wide, fx 0.5 gives x = 202 and a patch from 200 to 204. Nothing is clamped here,
    // so keep the fractions a few pixels away from the edges.
    static Rgb At(const engine::Picture& p, float fx, float fy) {
        const int x = static_cast<int>(fx * p.width), y = static_cast<int>(fy * p.height);
        return Mean(p, x - 2, y - 2, x + 2, y + 2);
    }
    // The rectangle of an element as fractions of the frame (from the bottom left).
    static engine::Vector4 Box(engine::GameObject& go) {
        // Corner 0 is the bottom left and corner 2 the top right, so the result holds left,
        // bottom, right and top in x, y, z and w. Dividing by the drawable size is right as long
        // as one world unit is one drawable pixel.
        auto k = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
        const float w = static_cast<float>(engine::Window::DrawableWidth()), h = static_cast<float>(engine::Window::DrawableHeight());
        return {k[0].x / w, k[0].y / h, k[2].x / w, k[2].y / h};
    }
    // Touching edges count as inside, and there is no tolerance for rounding.
    static bool Inside(const engine::Vector4& inner, const engine::Vector4& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.z <= outer.z && inner.w <= outer.w;
    }
};

TEST_F(SettingsScreensLook, SettingsCardHoldsEveryControlAndTheListOpensOverIt) {
    W->ShowWindow<MainWindow>();
    auto* s = W->ShowWindow<SettingsWindow>();
    Frames(40);
    engine::Picture en = Render();
    Keep(en, "settings_en");
    engine::GameObject& panel = s->GetTransform().Find("Panel")->GetGameObject();
    const engine::Vector4 card = Box(panel);
    // The sample lies 0.02 of the frame, about 8 pixels, in from the card's left edge.
    EXPECT_GT(At(en, card.x + 0.02f, 0.5f).Luma(), 0.85f) << "a light card in the middle";
    // Every control a player can reach lies on the card, inside the frame.
    for (const char* name : {"CloseButton", "SoundBox", "VibrationBox", "ReduceMotionBox", "BatterySaverBox", "AdsBox",
                             "LanguageList", "InfoButton", "BackupItemsButton"}) {
        engine::Transform* t = panel.GetTransform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(Inside(Box(t->GetGameObject()), card)) << name;
    }
    EXPECT_TRUE(Inside(card, {0.f, 0.f, 1.f, 1.f}));
    // A switch that is on shows green; one that is off, grey.
    auto switchColour = [&](const engine::Picture& p, const char* row) {
        // The sample sits a fifth of the way along the switch at half its height, so it moves with
        // the layout: a switch from 0.6 to 0.8 is read at 0.64.
        engine::Vector4 b = Box(panel.GetTransform().Find(std::string(row) + "/Switch")->GetGameObject());
        return At(p, b.x + (b.z - b.x) * 0.2f, (b.y + b.w) * 0.5f);
    };
    // Relies on the settings after GameSettings::Reset: sound on, reduce motion off.
    Rgb on = switchColour(en, "SoundBox"), off = switchColour(en, "ReduceMotionBox");
    EXPECT_GT(on.g, on.r + 0.2f) << "sound on: green";
    EXPECT_LT(std::abs(off.g - off.r), 0.1f) << "reduce motion off: grey";

    // The list opens over the rows with a light panel of six entries.
    engine::GameObject& listObject = panel.GetTransform().Find("LanguageList")->GetGameObject();
    auto* list = listObject.GetComponent<engine::Dropdown>();
    list->Show();
    Frames(2);
    engine::Picture open = Render();
    Keep(open, "settings_languages");
    // Fatal, because the choice below needs a third entry to exist.
    ASSERT_EQ(list->ListItems().size(), 6u);
    for (engine::GameObject* item : list->ListItems()) EXPECT_TRUE(Inside(Box(*item), {0.f, 0.f, 1.f, 1.f})) << item->Name();
    // Indexes start at 0, with English at 0 and Russian at 1.
    list->ChooseFromList(2); // Deutsch
    Frames(2);
    engine::Picture de = Render();
    Keep(de, "settings_de");
    EXPECT_EQ(s->GetTransform().Find("Panel/Header/Title")->GetGameObject().GetComponent<engine::Text>()->GetText(),
              "Einstellungen");
}

TEST_F(SettingsScreensLook, InformationCardCoversTheSettingsAndTheConsentPromptDimsTheScreen) {
    W->ShowWindow<MainWindow>();
    Frames(20);
    // The main window alone, kept as the brightness that the dimmed corner is compared with
    // further down.
    engine::Picture before = Render();
    W->ShowWindow<SettingsWindow>();
    auto* info = W->ShowWindow<GDPRWindow>();
    Frames(40);
    engine::Picture p = Render();
    Keep(p, "information");
    EXPECT_GT(At(p, 0.5f, 0.5f).Luma(), 0.85f);
    auto* body = info->GetTransform().Find("Panel/Body")->GetGameObject().GetComponent<engine::Text>();
    // Allows 1.25 times the font size per line, in whole numbers: 20 lines at size 24 need 20 * 24
    // * 5 / 4 = 600 units of height. Multiplying before dividing keeps the quarter from being cut
    // off early.
    EXPECT_LE(body->Lines().size() * static_cast<size_t>(body->FontSize()) * 5 / 4,
              static_cast<size_t>(body->GetGameObject().GetComponent<engine::RectTransform>()->Size().y))
        << "the whole text fits its box";

    // Takes the settings and information windows away and brings the main window back, so the
    // consent picture differs from the first one by the prompt.
    W->HideVisibleStack();
    Frames(30);
    W->ShowWindow<MainWindow>();
    W->ShowWindow<IDFAWindow>();
    Frames(40);
    engine::Picture consent = Render();
    Keep(consent, "consent");
    // The same corner in both pictures: if it had a brightness of 0.5 before, it must now be below
    // 0.3. The next check makes sure the card itself stays bright.
    EXPECT_LT(At(consent, 0.05f, 0.05f).Luma(), At(before, 0.05f, 0.05f).Luma() * 0.6f) << "dimmed around the card";
    EXPECT_GT(At(consent, 0.5f, 0.5f).Luma(), 0.85f);
}

} // namespace
