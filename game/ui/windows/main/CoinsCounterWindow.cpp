/*
 * Counts the coin label up or down to the saved amount, keeps the 3D coin's camera running while
 * the window is shown, and converts points for coins that fly to the counter. A change comes in
 * through UpdateCoinCounter, which starts a tween from the number now on the label and a short
 * pulse of its font. _counting and _countTarget describe the running tween, so that hiding or
 * disabling the window can finish it at once. The camera is made on a later frame sample after the
 * first show, then switched off and on with the window.
 */
#include "game/ui/windows/main/CoinsCounterWindow.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/rx/Observables.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "game/core/Tween.h"
#include "game/economy/Save.h"
#include "game/gameplay/loot/CoinCamera.h"
#include "game/gameplay/loot/ScreenCoins.h"
#include "game/level/GameSettings.h"

namespace game {

ENGINE_COMPONENT(CoinsCounterWindow, game::Window)

void CoinsCounterWindow::Reflect(engine::Reflector& r) {
    r.Field("_coinCameraPrefab", &CoinsCounterWindow::_coinCameraPrefab)
        .Field("_coinsCount", &CoinsCounterWindow::_coinsCount)
        .Field("_coinCounter", &CoinsCounterWindow::_coinCounter);
}

namespace {
uint32_t PlayerCoins() { return Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN); }

// The label's number; anything else is a fault of the template.
long long ShownNumber(const std::string& text) {
    size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        throw engine::FormatException("Input string was not in a correct format: \"" + text + "\"");
    }
    // stoll stops at the first character it cannot use: "12a" gives 12 with used at 2 against a
    // size of 3, so it is rejected here. Empty text and numbers out of range already threw above.
    if (used != text.size()) throw engine::FormatException("Input string was not in a correct format: \"" + text + "\"");
    return v;
}
} // namespace

void CoinsCounterWindow::OnInit() {
    _gameCamera = CameraManager::Main();
    _screenCoins = GetGameObject().AddComponent<ScreenCoins>();
}

void CoinsCounterWindow::OnShowed() {
    // Drops the samples of an earlier show, so that repeated shows do not leave several running
    // side by side.
    _cameraSamples.Dispose();
    engine::Ref<CoinsCounterWindow> self(this);
    // One try every 30 frames. The first makes the camera, or switches it back on after OnHided;
    // later ones only confirm that it is active.
    _cameraSamples = engine::Observables::UpdateAsObservable(*this)
                         .SampleFrame(CAMERA_SAMPLE_FRAMES)
                         .TakeUntilDisable(*this)
                         .Subscribe([self](const engine::Unit&) {
                             if (self) self->TrySetupCamera();
                         });
    UpdateCoinCounter();
}

void CoinsCounterWindow::OnHided() {
    FinishCount();
    _cameraSamples.Dispose();
    // The camera is not a child of the window, so hiding the window does not switch it off.
    if (_coinCamera) _coinCamera->GetGameObject().SetActive(false);
}

void CoinsCounterWindow::OnEnable() {
    Window::OnEnable();
    // Paired with Unlisten in OnDisable, so the counter listens only while it is enabled.
    ICoinsCounter::Listen(this);
}

// Switched off mid-count (the win window hides every window as its coins
// land), the counter settles on the number it was counting to: shown again,
// it reads the real coins instead of counting up once more from short of them.
void CoinsCounterWindow::FinishCount() {
    if (!_counting) return;
    // Cleared first, so a second call, such as OnDisable following OnHided, does nothing.
    _counting = false;
    StopRoutine(_countUp);
    if (_coinsCount) _coinsCount->SetText(engine::Format("{0}", _countTarget));
}

void CoinsCounterWindow::OnDisable() {
    FinishCount();
    ICoinsCounter::Unlisten(this);
    Window::OnDisable();
}

// The spinning coin's camera lives in the scene, not under the window: it goes
// with the window, or every new counter would leave one more coin rendering.
void CoinsCounterWindow::OnDestroy() {
    ICoinsCounter::Unlisten(this);
    if (engine::Camera* camera = _coinCamera.Get()) engine::World::Destroy(&camera->GetGameObject());
}

void CoinsCounterWindow::TrySetupCamera() {
    // An existing camera is only switched on; the copy, its texture and its coin view are set up
    // once for each window.
    if (_coinCamera) {
        _coinCamera->GetGameObject().SetActive(true);
        return;
    }
    if (!_coinCameraPrefab) return;
    engine::GameObject* go =
        engine::Instantiate(_coinCameraPrefab->GetGameObject(), engine::Vector3(-1000.f, 0.f, 0.f), engine::Quat::Identity());
    if (!go) return;
    _coinCamera = go->GetComponent<engine::Camera>();
    _coinView = go->GetComponentInChildren<CoinCamera>();
    // The raw image on the counter icon shows what this copy's camera renders, so it has to be
    // given the texture of the copy, not of the prefab.
    if (_coinCounter && _coinCamera)
        if (auto* raw = _coinCounter->GetGameObject().GetComponent<engine::RawImage>())
            raw->SetRenderTexture(_coinCamera->TargetTexture());
    if (_coinsCount) _coinsCount->SetText(engine::Format("{0}", PlayerCoins()));
}

void CoinsCounterWindow::UpdateCoinCounter() {
    SetCoinsText();
    // The pulse needs an active object, as does the count. A change that comes while the window is
    // hidden waits for OnShowed, which calls this again.
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(TextEffect());
}

void CoinsCounterWindow::SetCoinsText() {
    if (!_coinsCount) return;
    // Counting starts from the number on the label, so a count cut short goes on from where it
    // was: at 40 on the way to 100, a new total of 150 gives 40 to 150. The label is parsed before
    // the check for activity, so malformed text throws even on a hidden window.
    const long long start = ShownNumber(_coinsCount->GetText());
    const long long target = PlayerCoins();
    if (!GetGameObject().ActiveInHierarchy()) return;
    // Two counts at once would write different numbers to the same label.
    StopRoutine(_countUp);
    engine::Ref<engine::Text> label = _coinsCount;
    engine::Ref<CoinsCounterWindow> self(this);
    // Target and flag are set before the routine starts, since a first step that already ended the
    // count would clear the flag, and setting it afterwards would leave it stuck at true.
    _countTarget = target;
    _counting = true;
    // The fraction is cut off: from 10 to 15 at t = 0.5 gives 12.5, shown as 12. The signed
    // difference lets it count down too, so 120 to 100 passes 110 halfway.
    _countUp = StartRoutine(Tween::Animate(COUNT_UP_TIME, [label, self, start, target](float t) {
        if (label)
            label->SetText(engine::Format("{0}", static_cast<long long>(std::trunc(start + (target - start) * static_cast<double>(t)))));
        if (t >= 1.f && self) self->_counting = false;
    }));
    if (_coinView) _coinView->RotateView();
}

engine::Routine CoinsCounterWindow::TextEffect() {
    engine::Ref<engine::Text> label = _coinsCount;
    // Both tweens are named before they are awaited, for the reason given in WaitForWindowClose;
    // shrink starts only when grow has ended.
    auto grow = Tween::Animate(0.1f, [label](float t) {
        if (label) label->SetFontSize(label->FontSize() + static_cast<int>(1.5f * t));
    });
    co_await grow;
    auto shrink = Tween::Animate(0.1f, [label](float t) {
        if (label) label->SetFontSize(label->FontSize() - static_cast<int>(1.5f * t));
    });
    co_await shrink;
}

engine::RoutineHandle CoinsCounterWindow::ShowScreenCoins() { return StartRoutine(ScreenCoinsFlight()); }

engine::Routine CoinsCounterWindow::ScreenCoinsFlight() {
    if (_screenCoins) _screenCoins->Init(SCREEN_COINS_COUNT);
    co_await engine::WaitForSeconds(GameSettings::CoinFlightTime(1.f));
    // Started but not awaited: the length of the flight comes from the two waits, not from when
    // the coins arrive. Both waits also run when there are no screen coins, so callers wait
    // equally long.
    if (_screenCoins) StartRoutine(_screenCoins->MoveCoins());
    co_await engine::WaitForSeconds(GameSettings::CoinFlightTime(2.f));
}

engine::Vector3 CoinsCounterWindow::WorldToViewportPoint(const engine::Vector3& p) const {
    // Without a game camera the point comes back unchanged, here and in the reverse conversion.
    return _gameCamera ? _gameCamera->WorldToViewportPoint(p) : p;
}

engine::Vector3 CoinsCounterWindow::ViewportToWorldPoint(const engine::Vector3& v) const {
    return _gameCamera ? _gameCamera->ViewportToWorldPoint(v) : v;
}

engine::Vector3 CoinsCounterWindow::GetCounterViewportPosition(const engine::Vector3& p) const {
    if (!_gameCamera || !_coinCounter) return p;
    auto corners = _coinCounter->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the icon's centre. Dividing by
    // the screen size gives viewport units: corners at x 800 and 1000 on a screen 1200 wide give
    // 900 / 1200 = 0.75.
    const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    const engine::Vector3 v(centre.x / static_cast<float>(engine::Screen::Width()),
                            centre.y / static_cast<float>(engine::Screen::Height()), 0.f);
    // In camera space z is the distance ahead of the camera, so a coin 10 units ahead gets a
    // target 10 units ahead and does not change depth on its way.
    const engine::Vector3 local = _gameCamera->GetTransform().InverseTransformPoint(p);
    return _gameCamera->ViewportToWorldPoint({v.x, v.y, local.z});
}

} // namespace game
