#pragma once
// The screen before each run: the number of the level about to be played,
// the play control (the run starts on the press, before the finger lifts),
// and the market and settings controls. Holding the level label opens the
// tester's window. When the game started with a data directory it cannot
// write, a banner over it says so the first time it shows ("Progress cannot
// be saved: <reason>") until the player presses play.
#include <string>

#include "game/ui/framework/Window.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class LongPressHandler;

class MainWindow : public Window {
    ENGINE_TYPE(MainWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Pass; }
    static constexpr const char* MARKET_CONFIG = "@market/market";
    static constexpr const char* LEVEL_FORMAT = "Level: {0}";
    static constexpr const char* SAVE_BANNER_FORMAT = "Progress cannot be saved: {0}";

    engine::Button* PlayButton() const { return _playButton.Get(); }
    engine::Button* ShopButton() const { return _shopButton.Get(); }
    engine::Button* SettingsButton() const { return _settingsButton.Get(); }
    engine::Text* Progression() const { return _progression.Get(); }
    // The banner's text while it is shown, else empty.
    std::string BannerText() const;

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    void OnPlayPressed();
    void OnShopClicked();
    void OnSettingsClicked();
    void OnLevelLongPress();

    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _shopButton;
    engine::Ref<engine::Button> _settingsButton;
    engine::Ref<engine::Text> _progression;
    engine::Ref<LongPressHandler> _levelLongPress;
    // The text of the save banner; its parent object is the banner.
    engine::Ref<engine::Text> _saveBanner;
    // The banner is said once a run.
    static inline bool _bannerSaid = false;
    bool _bannerShown = false;
    void ShowBanner(bool on);
};

} // namespace game
