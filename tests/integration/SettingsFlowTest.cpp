// The settings in the real game: switched from the main window, kept across a
// restart of the game, and the comfort options seen in a run.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/services/Sound.h"
#include "game/ui/framework/CheckBox.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "tests/integration/GameBootFixture.h"

using namespace game;

namespace {

// ResetGame clears neither the language nor the mute, so this fixture resets both around each
// test. A setting is changed by tapping real controls, then checked at once and again after
// RestartTheGame, which leaves the preference file as the carrier of the choice.
class SettingsFlowTest : public testing_support::GameBootTest {
protected:
    void SetUp() override {
        GameBootTest::SetUp();
        engine::I18n::Reset();
        // Pinned to English, so the texts before a choice do not depend on the machine running the
        // test.
        engine::I18n::SetSystemLanguagesSource([] { return std::vector<std::string>{"en"}; });
        Sound::Unmute();
    }
    void TearDown() override {
        Sound::Unmute();
        // The source is static and would outlive this test, so it is taken out before the base
        // fixture goes down.
        engine::I18n::SetSystemLanguagesSource(nullptr);
        engine::I18n::Reset();
        GameBootTest::TearDown();
    }
    // The game ends and starts again as a new process would: what is in
    // memory goes, the preference file is read anew.
    void RestartTheGame() {
        // Written out first, because Open below reads the file again and a choice still only in
        // memory would be lost.
        engine::Prefs::Save();
        Sound::Unmute();
        engine::I18n::Reset();
        QuitAndRestart();
        // Reopened after the boot call but before RunUntil steps the first frames of the new game.
        engine::Prefs::Open(engine::Prefs::File());
        ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20));
    }
    // Taps the centre of an object already in hand, found as the midpoint of opposite corners:
    // (100, 200) and (300, 260) give (200, 230). Press and release each get a frame, so the input
    // system sees two separate events. Unlike Tap, it does not check that the object is active or
    // interactable, and the object must have a RectTransform.
    void TapObject(engine::GameObject& go) {
        auto c = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
        engine::Vector2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        engine::Input::InjectPointerDown(at);
        Frame();
        engine::Input::InjectPointerUp(at);
        Frame();
    }
    // Needs the main window up with its button tappable. Returns null when the tap finds no button
    // or the window does not show within 60 frames.
    SettingsWindow* OpenSettings() {
        if (!Tap<MainWindow>("SettingsButton")) return nullptr;
        if (!RunUntil([] { return Visible<SettingsWindow>(); }, 60)) return nullptr;
        return Windows()->GetWindow<SettingsWindow>();
    }
    static std::string MainText(const std::string& path) {
        auto* main = Windows()->GetWindow<MainWindow>();
        auto* t = main->GetTransform().Find(path);
        return t ? t->GetGameObject().GetComponent<engine::Text>()->GetText() : "<none>";
    }
};

TEST_F(SettingsFlowTest, SoundOffAndGermanHoldAtOnceAndAfterARestart) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20));
    ASSERT_TRUE(ClaimTimeRewards());
    ASSERT_TRUE(engine::AudioSystem::Open());
    // The full volume to start from, so the 0 after the tap comes from the box.
    EXPECT_FLOAT_EQ(engine::AudioSystem::OutputVolume(), 1.f);

    SettingsWindow* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap<SettingsWindow>("SoundBox"));
    EXPECT_FALSE(GameSettings::SoundIsActive());
    EXPECT_FLOAT_EQ(engine::AudioSystem::OutputVolume(), 0.f);

    engine::GameObject& list = settings->GetTransform().Find("Panel/LanguageList")->GetGameObject();
    TapObject(list);
    Frame();
    engine::GameObject* deutsch = nullptr;
    for (engine::GameObject* item : list.GetComponent<engine::Dropdown>()->ListItems())
        if (item->Name() == "Language:de") deutsch = item;
    ASSERT_NE(deutsch, nullptr);
    TapObject(*deutsch);
    EXPECT_EQ(engine::I18n::CurrentLanguage(), "German");
    EXPECT_EQ(MainText("PlayButton/Text"), "Spielen"); // the window behind, at once
    EXPECT_EQ(MainText("ShopButton/Text"), "Markt");

    // The old world goes here, and settings, list and deutsch with it: settings is fetched again
    // before its next use.
    RestartTheGame();
    EXPECT_FALSE(GameSettings::SoundIsActive());
    // RestartTheGame unmuted the sound itself, so a mute seen now was put back by the new game
    // from the stored setting.
    EXPECT_TRUE(Sound::IsMuted());
    EXPECT_FALSE(engine::AudioSystem::IsHeard());
    EXPECT_FLOAT_EQ(engine::AudioSystem::OutputVolume(), 0.f);
    EXPECT_EQ(engine::I18n::CurrentLanguage(), "German");
    EXPECT_EQ(MainText("PlayButton/Text"), "Spielen");
    EXPECT_EQ(MainText("LevelBadge/Level"), "Level: 1");

    // The box opens unchecked; one tap and everything is heard again.
    settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->SoundBox()->IsChecked());
    ASSERT_TRUE(Tap<SettingsWindow>("SoundBox"));
    EXPECT_FLOAT_EQ(engine::AudioSystem::OutputVolume(), 1.f);
}

// The rounds depend on their order: the first boots the game, the second starts from the main
// window the first one's restart left. The usual round also proves that a hit does shake the
// camera, without which the reduced round would show nothing.
TEST_F(SettingsFlowTest, WithMotionReducedAHitInARunShakesNothing) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "motion reduced" : "motion as usual");
        if (reduced) {
            SettingsWindow* settings = OpenSettings();
            ASSERT_NE(settings, nullptr);
            ASSERT_TRUE(Tap<SettingsWindow>("ReduceMotionBox"));
            ASSERT_TRUE(Tap<SettingsWindow>("CloseButton"));
            RestartTheGame(); // and it holds after a restart
        } else {
            // Set once and put back after the loop, so the override spans both rounds and their
            // restarts.
            G::SetFirstLevelOverride(4);
            Boot();
            ASSERT_TRUE(RunUntil([] { return Visible<MainWindow>() && Level::Current() != nullptr; }, 60 * 20));
            ASSERT_TRUE(ClaimTimeRewards());
        }
        EXPECT_EQ(GameSettings::ReduceMotionIsActive(), reduced);
        // A running count, so only its change during this run is compared.
        const uint32_t shakes = CameraManager::ShakesPlayed();
        ASSERT_TRUE(Tap<MainWindow>("Play"));
        auto* bot = engine::GameObject::Create("Bot")->AddComponent<AutoplayBot>();
        bot->SetPressing(false);
        bot->SetSteering(false); // straight into whatever stands in the way
        // Polled before each frame, for at most 60 * 60 = 3600 frames; the first collided obstacle
        // ends the wait.
        auto hit = [] {
            for (BaseObstacle* o : engine::SceneManager::FindObjectsOfType<BaseObstacle>())
                if (o->IsCollided) return true;
            return false;
        };
        ASSERT_TRUE(RunUntil(hit, 60 * 60)) << "the runner hit nothing";
        // One more frame after the hit, so a shake it starts can be counted before the check.
        Frame();
        if (reduced) EXPECT_EQ(CameraManager::ShakesPlayed(), shakes);
        else EXPECT_GT(CameraManager::ShakesPlayed(), shakes);
        engine::World::Destroy(&bot->GetGameObject());
        Frame();
        // Back to the main window of a fresh start for the next round.
        RestartTheGame();
    }
    G::SetFirstLevelOverride(-1);
}

} // namespace
