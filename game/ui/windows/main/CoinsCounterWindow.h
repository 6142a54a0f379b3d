#pragma once
// The overlay at the top of the screen with the player's coins beside a
// spinning 3D coin (a camera renders it into a texture that a raw image
// shows). It counts up whenever coins change and plays the flight of 15
// screen coins to the counter. Drawn above ordinary windows, no background.
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/rx/Subscription.h"
#include "game/gameplay/loot/ICoinsCounter.h"
#include "game/ui/framework/Window.h"

namespace engine {
class Camera;
class RawImage;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class CoinCamera;
class ScreenCoins;

class CoinsCounterWindow : public Window, public ICoinsCounter {
    ENGINE_TYPE(CoinsCounterWindow)
public:
    static void Reflect(engine::Reflector& r);
    BackResponse OnBack() const override { return BackResponse::Pass; }
    static constexpr int SCREEN_COINS_COUNT = 15;
    static constexpr float COUNT_UP_TIME = 0.5f;
    static constexpr int CAMERA_SAMPLE_FRAMES = 30;

    int ZOrder() const override { return -4; }

    void UpdateCoinCounter() override;
    // The coin flight; whoever waits on it resumes about 3 s later.
    engine::RoutineHandle ShowScreenCoins();

    engine::Vector3 WorldToViewportPoint(const engine::Vector3& p) const override;
    engine::Vector3 ViewportToWorldPoint(const engine::Vector3& v) const override;
    // The world point that shows where the counter icon is, at the depth of
    // `p` in front of the game camera.
    engine::Vector3 GetCounterViewportPosition(const engine::Vector3& p) const override;

    void TrySetupCamera();
    void SetCoinsText();
    engine::Routine TextEffect();

    engine::Camera* CoinCameraInstance() const { return _coinCamera.Get(); }
    engine::Text* CoinsLabel() const { return _coinsCount.Get(); }
    ScreenCoins* GetScreenCoins() const { return _screenCoins.Get(); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ScreenCoinsFlight();
    void FinishCount();

    engine::Ref<engine::Camera> _coinCameraPrefab;
    engine::Ref<engine::Text> _coinsCount;
    engine::Ref<engine::RectTransform> _coinCounter;
    engine::Ref<ScreenCoins> _screenCoins;
    engine::Ref<CoinCamera> _coinView;
    engine::Ref<engine::Camera> _coinCamera;
    engine::Ref<engine::Camera> _gameCamera;
    engine::Subscription _cameraSamples;
    engine::RoutineHandle _countUp;
    long long _countTarget = 0;
    bool _counting = false;
};

} // namespace game
