/*
 * Wires the main window's controls to the game and to the other windows. OnInit subscribes the
 * handlers, and OnShowed refreshes the level label and decides whether the save banner is up.
 * Pressing play drops the banner, launches the level and hides the window, while the other
 * handlers open a window inside Guarded, so a failure there ends in the log. The banner's state is
 * split in two: a static flag shared by all instances, and a per-window flag that outlasts hiding.
 */
#include "game/ui/windows/main/MainWindow.h"

#include <exception>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Transform.h"
#include "engine/i18n/I18n.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/core/Log.h"
#include "game/economy/Market.h"
#include "game/economy/Save.h"
#include "game/level/GameLoop.h"
#include "game/ui/framework/LongPressHandler.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/settings/SettingsWindow.h"
#include "game/ui/windows/testing/TestPlayWindow.h"

namespace game {

ENGINE_COMPONENT(MainWindow, game::Window)

void MainWindow::Reflect(engine::Reflector& r) {
    r.Field("_playButton", &MainWindow::_playButton)
        .Field("_shopButton", &MainWindow::_shopButton)
        .Field("_settingsButton", &MainWindow::_settingsButton)
        .Field("_progression", &MainWindow::_progression)
        .Field("_levelLongPress", &MainWindow::_levelLongPress)
        .Field("_saveBanner", &MainWindow::_saveBanner);
}

namespace {
// When G exists its controller is returned as it is, even if null, so callers check the result.
// The current controller is used when there is no G.
WindowsController* Windows() {
    G* g = G::Instance();
    return g ? g->Windows() : WindowsController::Current();
}

// A control whose window cannot be opened (no template yet, bad market data)
// reports why; the main window stays usable.
template <class F> void Guarded(const char* what, F&& f) {
    // Only exceptions derived from std::exception stop here; anything else passes through to the
    // caller.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(engine::Format("{0}: {1}", what, e.what()));
    }
}

// With a localised label the text follows a change of language at once.
void SetLocalized(engine::Text& label, const char* format, const std::string& arg) {
    // The localised component gets the untranslated format and its argument, so it can build the
    // text again later. A plain label is translated once, now, and keeps that text until the next
    // call.
    if (auto* localized = label.GetComponent<engine::LocalizedText>()) localized->SetTerm(format, {arg});
    else label.SetText(engine::Format(engine::I18n::Translate(format), arg));
}
} // namespace

void MainWindow::OnInit() {
    if (_playButton) _playButton->OnPress.Add(this, &MainWindow::OnPlayPressed);
    if (_shopButton) _shopButton->OnClick.Add(this, &MainWindow::OnShopClicked);
    if (_settingsButton) _settingsButton->OnClick.Add(this, &MainWindow::OnSettingsClicked);
    if (_levelLongPress) _levelLongPress->OnLongPress.Add(this, &MainWindow::OnLevelLongPress);
}

void MainWindow::OnShowed() {
    // The label names the next level, not the last one finished: with 4 levels completed it is
    // given "5".
    if (_progression) SetLocalized(*_progression, LEVEL_FORMAT, std::to_string(Save::Progress().CompletedLevels() + 1));
    G* g = G::Instance();
    const std::string reason = g ? g->SaveUnavailableReason() : std::string();
    // The flag is set only when there is a label to show the reason on, so a window without one
    // does not use up the single announcement.
    if (!reason.empty() && !_bannerSaid && _saveBanner) {
        _bannerSaid = true;
        SetLocalized(*_saveBanner, SAVE_BANNER_FORMAT, reason);
        ShowBanner(true);
    } else {
        // Showing the window again keeps the banner as it was: still up if play has not been
        // pressed, down otherwise.
        ShowBanner(_bannerShown);
    }
}

// The wish is recorded even without a label. What gets switched is the label's parent, so the
// whole banner appears or goes, not just its words.
void MainWindow::ShowBanner(bool on) {
    _bannerShown = on;
    if (!_saveBanner) return;
    if (engine::Transform* banner = _saveBanner->GetTransform().Parent()) banner->GetGameObject().SetActive(on);
}

std::string MainWindow::BannerText() const {
    if (!_bannerShown || !_saveBanner || !_saveBanner->GetGameObject().ActiveInHierarchy()) return {};
    return _saveBanner->GetText();
}

void MainWindow::OnPlayPressed() {
    // The player has seen it; the game goes on without saving.
    ShowBanner(false);
    if (G* g = G::Instance(); g && g->Game()) g->Game()->LaunchLevel();
    Hide();
}

void MainWindow::OnShopClicked() {
    Guarded("Market", [] {
        // The market is read before any window is asked for, so bad data throws while nothing has
        // been opened. Each click builds a new Market, and the window receives it before it is
        // shown.
        auto market = std::make_shared<Market>(MARKET_CONFIG);
        WindowsController* windows = Windows();
        if (!windows) return;
        if (MarketUI* ui = windows->GetOrCreateWindow<MarketUI>()) {
            ui->SetMarket(market);
            ui->Show();
        }
    });
}

void MainWindow::OnSettingsClicked() {
    Guarded("Settings", [] {
        if (WindowsController* windows = Windows())
            if (SettingsWindow* w = windows->GetOrCreateWindow<SettingsWindow>()) w->Show();
    });
}

void MainWindow::OnLevelLongPress() {
    Guarded("Test window", [] {
        if (WindowsController* windows = Windows())
            if (TestPlayWindow* w = windows->GetOrCreateWindow<TestPlayWindow>()) w->Show();
    });
}

} // namespace game
