// The settings, information and consent windows from the shipped templates,
// driven by clicks as a finger gives them.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Motion.h"
#include "engine/core/Prefs.h"
#include "engine/i18n/I18n.h"
#include "engine/platform/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/services/Sound.h"
#include "game/ui/framework/CheckBox.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"
#include "game/ui/windows/settings/ChangeLanguage.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/IDFAWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/game/ui/ScreensSetup.h"

using namespace game;
using engine::Prefs;

namespace {

// Plays through the windows with injected pointer presses and checks what each click leaves behind
// in the boxes, GameSettings, Prefs, Sound and the language. SetUp puts language, settings and
// sound into a known state before the controller in W is made, and TearDown undoes that, since
// this state is static and would reach the next test. Most tests begin with OpenSettings, send
// clicks through Click and read labels with TextAt. Window pointers are good until the window
// closes; after that the window has to be asked for again.
class SettingsScreens : public testing_support::EngineTest {
protected:
    WindowsController* W = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::I18n::Reset();
        // Fixes the system language to English before the windows are made, so the expected texts
        // do not depend on the machine running the test.
        engine::I18n::SetSystemLanguagesSource([] { return std::vector<std::string>{"en"}; });
        GameSettings::Reset();
        Sound::Unmute();
        testing_support::ScreensSetup::Open(W);
    }
    void TearDown() override {
        testing_support::ScreensSetup::Close();
        // A test may have set an opener that writes into one of its local variables. Those are
        // gone by now, so the opener must not outlive the test.
        engine::Application::SetUrlOpener(nullptr);
        GameSettings::Reset();
        Sound::Unmute();
        engine::I18n::SetSystemLanguagesSource(nullptr);
        engine::I18n::Reset();
        EngineTest::TearDown();
    }
    // The midpoint of two opposite corners: (10, 20) and (30, 60) give (20, 40).
    static engine::Vector2 Centre(engine::GameObject& go) {
        auto corners = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Press and release go in on separate frames, so the input is handled as two events. The
    // centre is worked out again for the release in case the first frame moved the element, which
    // therefore has to survive the press.
    void Click(engine::GameObject& go) {
        engine::Input::InjectPointerDown(Centre(go));
        Frame();
        engine::Input::InjectPointerUp(Centre(go));
        Frame();
    }
    void Click(engine::Component& c) { Click(c.GetGameObject()); }
    // Opens the settings over the main window, past the open animation.
    SettingsWindow* OpenSettings() {
        // The main window comes first, so the settings lie over it and the visible stack holds two
        // windows.
        W->ShowWindow<MainWindow>();
        auto* s = W->ShowWindow<SettingsWindow>();
        Frames(40);
        // A closed settings window is not reused, so a pointer from an earlier call must be
        // replaced by this one.
        return s;
    }
    // The path is relative to the root, with slashes between names. A path that leads nowhere
    // gives null.
    static engine::GameObject* Find(engine::Component& root, const std::string& path) {
        engine::Transform* t = root.GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    // A missing object or Text comes back as a readable marker, such as "<no text at
    // Panel/Header/Title>", so a comparison fails with the path in its message and the test goes
    // on.
    static std::string TextAt(engine::Component& root, const std::string& path) {
        engine::GameObject* go = Find(root, path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }
};

TEST_F(SettingsScreens, SoundStoredOffOpensUncheckedAndOneClickStoresOnAndUnmutes) {
    // Writes the stored values first, then loads them into GameSettings and applies them. The
    // assertion on the mute shows that the stored 0 got through before any window is opened.
    Prefs::SetInt(GameSettings::SOUND_KEY, 0);
    Prefs::SetInt(GameSettings::VIBRATION_KEY, 1);
    GameSettings::LoadPlayerSettings();
    GameSettings::ApplyPlayerSettings();
    ASSERT_TRUE(Sound::IsMuted());

    SettingsWindow* s = OpenSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ZOrder(), -5);
    // A lower order lies nearer to the player, so the settings cover the main window.
    EXPECT_LT(s->ZOrder(), W->GetWindow<MainWindow>()->ZOrder());
    EXPECT_FALSE(s->SoundBox()->IsChecked());
    EXPECT_TRUE(s->VibrationBox()->IsChecked());
    EXPECT_FALSE(s->ReduceMotionBox()->IsChecked());
    EXPECT_FALSE(s->BatterySaverBox()->IsChecked());
    // Opening changed nothing.
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_TRUE(GameSettings::VibrationIsActive());
    // The fallback of -1 is neither on nor off, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 0);
    EXPECT_TRUE(Sound::IsMuted());

    Click(*s->SoundBox());
    EXPECT_TRUE(s->SoundBox()->IsChecked());
    EXPECT_EQ(Prefs::GetInt(GameSettings::SOUND_KEY, -1), 1);
    EXPECT_FALSE(Sound::IsMuted());

    // Closed and opened again: made anew from the stored switches.
    Click(*s->CloseButton());
    // Leaves time for the closing animation. From here until OpenSettings returns, s points to a
    // window that is gone.
    Frames(40);
    EXPECT_EQ(W->GetWindow<SettingsWindow>(), nullptr);
    s = OpenSettings();
    EXPECT_TRUE(s->SoundBox()->IsChecked());
}

TEST_F(SettingsScreens, RapidTapsEndInTheStateOfTheLastTapStored) {
    SettingsWindow* s = OpenSettings();
    // Taken once, because the box stays in place while it is tapped.
    const engine::Vector2 at = Centre(s->VibrationBox()->GetGameObject());
    // Vibration starts on, so five taps go off, on, off, on, off. An odd number makes the end
    // differ from the start.
    for (int i = 0; i < 5; ++i) { // a tap a frame
        engine::Input::InjectPointerDown(at);
        Frame();
        engine::Input::InjectPointerUp(at);
        Frame();
    }
    EXPECT_FALSE(s->VibrationBox()->IsChecked());
    EXPECT_FALSE(GameSettings::VibrationIsActive());
    // Opens the prefs on their own file again, so that the check rests on what was stored and not
    // on the state of the box.
    Prefs::Open(Prefs::File());
    EXPECT_EQ(Prefs::GetInt(GameSettings::VIBRATION_KEY, -1), 0);
}

TEST_F(SettingsScreens, CcpaBoxIsNeverShownAndTheAdsBoxIsOnAndDoesNothing) {
    SettingsWindow* s = OpenSettings();
    ASSERT_NE(s->CCPABox(), nullptr);
    // The box exists in the template, yet it is hidden, takes no clicks and is unchecked.
    EXPECT_FALSE(s->CCPABox()->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(s->CCPABox()->IsInteractable());
    EXPECT_FALSE(s->CCPABox()->IsChecked());
    ASSERT_NE(s->AdsBox(), nullptr);
    EXPECT_TRUE(s->AdsBox()->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(s->AdsBox()->IsChecked());
    EXPECT_TRUE(s->AdsBox()->IsInteractable());

    // Saving first clears the dirty mark, so the check after the clicks speaks about those clicks
    // and not about earlier writes.
    Prefs::Save();
    Click(*s->AdsBox());
    Click(*s->BackupItemsButton());
    EXPECT_FALSE(Prefs::IsDirty()); // nothing stored
    EXPECT_TRUE(GameSettings::SoundIsActive());
    EXPECT_TRUE(GameSettings::VibrationIsActive());
    EXPECT_TRUE(W->IsWindowVisible<SettingsWindow>());
    EXPECT_EQ(W->GetVisibleStack().size(), 2u); // the main window and the settings, nothing opened
}

TEST_F(SettingsScreens, InformationWindowOpensAboveTheSettingsAndOpensThePages) {
    std::vector<std::string> opened;
    // The opener records addresses in a local list, so both clicks can be checked together, with
    // their order and number.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    SettingsWindow* s = OpenSettings();
    ASSERT_EQ(s->GdprButton()->GetGameObject().Name(), "InfoButton");
    Click(*s->GdprButton());
    Frames(40);
    auto* info = W->GetWindow<GDPRWindow>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsVisible());
    EXPECT_EQ(W->GetVisibleStack().back(), info); // topmost
    // Lower order again means nearer to the player, in line with being last in the visible stack.
    EXPECT_LT(info->ZOrder(), s->ZOrder());

    Click(*info->PrivacyButton());
    Click(*info->TermsButton());
    EXPECT_EQ(opened, (std::vector<std::string>{GDPRWindow::PRIVACY_URL, GDPRWindow::TESMS_OF_SERVICE_URL}));
    // The defaults are this game's own pages.
    EXPECT_NE(std::string(GDPRWindow::PRIVACY_URL).find("privacy.md"), std::string::npos);
    EXPECT_NE(std::string(GDPRWindow::TESMS_OF_SERVICE_URL).find("terms.md"), std::string::npos);

    // Headless without an opener the address is only logged.
    engine::Application::SetUrlOpener(nullptr);
    Click(*info->PrivacyButton());
    EXPECT_TRUE(LoggedContains(std::string("OpenURL (headless, not opened): ") + GDPRWindow::PRIVACY_URL,
                               engine::LogLevel::Info));

    // Closing the information takes away the top window and leaves the settings below it visible.
    Click(*info->CloseButton());
    Frames(40);
    EXPECT_EQ(W->GetWindow<GDPRWindow>(), nullptr);
    EXPECT_TRUE(W->IsWindowVisible<SettingsWindow>());
}

TEST_F(SettingsScreens, LanguageListShowsEachLanguageInItselfAndRelabelsEverythingAtOnce) {
    SettingsWindow* s = OpenSettings();
    auto* main = W->GetWindow<MainWindow>();
    // Fatal, because the translated label further down proves a change only if the text was
    // English at the start.
    ASSERT_EQ(main->Progression()->GetText(), "Level: 1");
    engine::GameObject* listObject = Find(*s, "Panel/LanguageList");
    ASSERT_NE(listObject, nullptr);
    // Two components on one object share the work: Dropdown holds the list and its entries,
    // ChangeLanguage the text and flag of the current language.
    auto* list = listObject->GetComponent<engine::Dropdown>();
    auto* change = listObject->GetComponent<ChangeLanguage>();
    EXPECT_EQ(change->ActiveItemText()->GetText(), "English");
    ASSERT_NE(change->ActiveItemImg()->GetSprite(), nullptr);

    Click(*listObject);
    ASSERT_TRUE(list->IsExpanded());
    Frame(); // the entries take their names on their first frame
    // The list of pointers is read while the dropdown is open. Once an entry has been clicked and
    // the dropdown has closed, they should not be used again.
    const std::vector<engine::GameObject*> items = list->ListItems();
    // Fatal, because the loop uses the same index for the expected pairs and would run past their
    // end with a seventh entry.
    ASSERT_EQ(items.size(), 6u);
    const std::pair<const char*, const char*> want[] = {{"Language:en", "English"},   {"Language:ru", "Русский"},
                                                        {"Language:de", "Deutsch"},   {"Language:es", "Español"},
                                                        {"Language:fr", "Français"}, {"Language:pt", "Português"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Name(), want[i].first);
        EXPECT_EQ(TextAt(items[i]->GetTransform(), "Item Label"), want[i].second);
        auto* flag = Find(items[i]->GetTransform(), "Item Image")->GetComponent<engine::Image>();
        ASSERT_NE(flag->GetSprite(), nullptr) << want[i].first;
        EXPECT_TRUE(flag->Enabled());
        EXPECT_EQ(Find(items[i]->GetTransform(), "Selected")->ActiveSelf(), i == 0) << "only English, the current one, is marked";
    }

    Click(*items[1]); // Русский
    EXPECT_FALSE(list->IsExpanded());
    // The language is set and stored under its English name, while the list shows it in its own.
    EXPECT_EQ(engine::I18n::CurrentLanguage(), "Russian");
    EXPECT_EQ(Prefs::GetString(engine::I18n::PREFS_KEY), "Russian");
    EXPECT_EQ(change->ActiveItemText()->GetText(), "Русский");
    // Compares the sprite pointers, so the caption has to use the very sprite that the lookup
    // returns.
    EXPECT_EQ(change->ActiveItemImg()->GetSprite(), engine::I18n::TranslatedSprite("flag_ru"));
    // Every visible text at once, the code-set level label included.
    EXPECT_EQ(main->Progression()->GetText(), "Уровень: 1");
    EXPECT_EQ(TextAt(*main, "PlayButton/Text"), "Играть");
    EXPECT_EQ(TextAt(*s, "Panel/Header/Title"), "Настройки");
    EXPECT_EQ(TextAt(*s, "Panel/SoundBox/Label"), "Звук");
    EXPECT_EQ(TextAt(*s, "Panel/ReduceMotionBox/Label"), "Меньше движения");
}

TEST_F(SettingsScreens, ComfortBoxesTakeEffectAtOnce) {
    SettingsWindow* s = OpenSettings();
    Click(*s->ReduceMotionBox());
    EXPECT_TRUE(s->ReduceMotionBox()->IsChecked());
    EXPECT_TRUE(engine::Motion::Reduced());
    Click(*s->BatterySaverBox());
    EXPECT_TRUE(s->BatterySaverBox()->IsChecked());
    // Checked without another frame: the click itself has to change the frame rate.
    EXPECT_EQ(engine::Engine::TargetFrameRate(), GameSettings::BATTERY_SAVER_FRAME_RATE);
    // Switches motion back on while the battery saver stays on. The stored 0 and 1 below show that
    // the two boxes do not overwrite each other.
    Click(*s->ReduceMotionBox());
    EXPECT_FALSE(engine::Motion::Reduced());
    EXPECT_EQ(Prefs::GetInt(GameSettings::REDUCE_MOTION_KEY, -1), 0);
    EXPECT_EQ(Prefs::GetInt(GameSettings::BATTERY_SAVER_KEY, -1), 1);
}

TEST_F(SettingsScreens, ConsentPromptDimsTheScreenIgnoresTheBackgroundAndClosesOnlyThroughItsChoices) {
    // Pairs each choice with the status it must leave. The paths have to match the names in the
    // template letter for letter.
    struct Case {
        const char* button;
        TrackingStatus status;
    } cases[] = {{"Panel/TurnPersolaliesADS", TrackingStatus::Authorized},
                 {"Panel/KeepLessRelevantADS", TrackingStatus::Denied}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new prompt in each pass, as the choice in the pass before has closed the last one.
        auto* prompt = W->ShowWindow<IDFAWindow>();
        ASSERT_NE(prompt, nullptr);
        Frames(40);
        EXPECT_EQ(prompt->dialog_status, TrackingStatus::NotDetermined);
        // With the close button switched off, the two choices are what is left to click.
        EXPECT_FALSE(prompt->CloseButton()->GetGameObject().ActiveSelf());
        engine::GameObject& background = W->GetTransform().Find("Container/Background")->GetGameObject();
        EXPECT_TRUE(background.ActiveInHierarchy());
        // A tap beside the card, on the dimmed background.
        auto corners = background.GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Four units in from the bottom left corner of the background, well away from the card.
        engine::Vector2 corner(corners[0].x + 4.f, corners[0].y + 4.f);
        engine::Input::InjectPointerDown(corner);
        Frame();
        engine::Input::InjectPointerUp(corner);
        // Long enough for a closing animation to run, so a prompt that reacted to the tap would be
        // gone by the next check. That check is fatal because the pointer is used right after it.
        Frames(30);
        ASSERT_EQ(W->GetWindow<IDFAWindow>(), prompt);
        EXPECT_TRUE(prompt->IsVisible());

        Click(*Find(*prompt, c.button));
        // Read straight after the click, while the prompt still exists. After the 40 frames below
        // it is gone and the pointer must not be used.
        EXPECT_EQ(prompt->dialog_status, c.status);
        Frames(40);
        EXPECT_EQ(W->GetWindow<IDFAWindow>(), nullptr);
    }
}

} // namespace
