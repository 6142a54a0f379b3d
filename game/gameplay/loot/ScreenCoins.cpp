#include "game/gameplay/loot/ScreenCoins.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Easing.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/core/Assets.h"
#include "game/core/Extensions.h"

namespace game {

ENGINE_COMPONENT(ScreenCoins, engine::Behaviour)

void ScreenCoins::Init(int count) {
    LootCoin* coinTemplate = Assets::Load<LootCoin>(COIN_PATH);
    engine::Camera* camera = CameraManager::Main();
    const int fxLayer = engine::Layers::NameToLayer("UI_FX");
    for (int i = 0; i < count; ++i) {
        LootCoin* coin = Assets::Create<LootCoin>(coinTemplate);
        engine::Transform& t = coin->GetTransform();
        if (camera) t.SetParent(&camera->GetTransform(), false);
        Extensions::SetLayerRecursive(coin->GetGameObject(), fxLayer, -1);
        coin->Init(LootCoin::MoveTarget::Counter, false, false, 0.f, false);
        t.SetLocalPosition({0.f, 0.f, DISTANCE_FROM_CAMERA});
        const engine::Vector3 r = engine::Random::InsideUnitSphere();
        engine::Tweens::LocalMove(t, {r.x, r.y, DISTANCE_FROM_CAMERA}, BURST_TIME).SetEase(engine::Ease::OutCubic);
        _coins.emplace_back(coin);
    }
}

engine::Routine ScreenCoins::MoveCoins() {
    auto coins = _coins;
    for (auto& coin : coins) {
        if (coin) coin->Move();
        const int frames = engine::Random::Range(1, 5);
        for (int f = 0; f < frames; ++f) co_await engine::NextFrame();
    }
}

size_t ScreenCoins::LiveCoins() const {
    size_t n = 0;
    for (auto& c : _coins) n += static_cast<bool>(c) && !c->IsDestroyPending();
    return n;
}

void ScreenCoins::OnDisable() {
    for (auto& c : _coins)
        if (c) engine::World::Destroy(&c->GetGameObject());
    _coins.clear();
}

} // namespace game
