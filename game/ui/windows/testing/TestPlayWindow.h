#pragma once
// The tester's window: jumps straight to the lose, win, chests, offline and
// daily windows, and opens the step slider. Reached with F1 on a desktop,
// a long press on the main window's level label, or --test-window.
#include "game/ui/framework/Window.h"

namespace engine {
class Button;
}

namespace game {

class TestPlayWindow : public Window {
    ENGINE_TYPE(TestPlayWindow)
public:
    static void Reflect(engine::Reflector& r);
    // Keys the chests window starts with.
    static constexpr uint32_t CHEST_KEYS = 3;
    // The offline window is shown with 0..299 coins.
    static constexpr int OFFLINE_COINS_RANGE = 300;
    static constexpr const char* DAILY_REWARD_CONFIG = "@time_rewards/daily_reward";

    void ShowLose();
    void ShowWin();
    void ShowChest();
    void ShowOffline();
    void ShowDaily();
    void ShowSlider();

    engine::Ref<engine::Button> loseButton;
    engine::Ref<engine::Button> winButton;
    engine::Ref<engine::Button> chestWindow;
    engine::Ref<engine::Button> offline;
    engine::Ref<engine::Button> daily;

protected:
    void OnInit() override;

private:
    engine::Ref<engine::Button> _sliderButton;
    engine::Ref<engine::Button> _closeButton;
};

} // namespace game
