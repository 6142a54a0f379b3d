/*
 * Init creates the coins under the main camera and spreads them with a short tween, leaving their
 * flights paused; MoveCoins then releases the flights in list order. Both work through _coins, so
 * MoveCoins has nothing to release until Init has run.
 */
#include "game/gameplay/loot/ScreenCoins.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Easing.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/core/Assets.h"
#include "game/core/Extensions.h"
#include "game/gameplay/loot/LootCoin.h"

namespace game {

void ScreenCoins::Reflect(engine::Reflector&) {}
ENGINE_COMPONENT(ScreenCoins, engine::Behaviour)

void ScreenCoins::Init(int count) {
    engine::GameObject* tpl = Assets::Load<engine::GameObject>(COIN_PATH);
    engine::Camera* camera = CameraManager::Main();
    const int layer = engine::Layers::NameToLayer("UI_FX");
    for (int i = 0; i < count; ++i) {
        auto* coin = Assets::Create(tpl)->GetComponent<LootCoin>();
        if (!coin) continue;
        engine::Transform& t = coin->GetTransform();
        if (camera) t.SetParent(&camera->GetTransform(), false);
        if (layer >= 0) Extensions::SetLayerRecursive(coin->GetGameObject(), layer, -1);
        // Without hops or autoMove, Init leaves the coin's position alone, so the burst tween
        // below does not compete with a flight.
        coin->Init(LootCoin::MoveTarget::Counter, false, false, 0.f, false);
        t.SetLocalPosition({0.f, 0.f, DEPTH});
        engine::Vector3 r = engine::Random::InsideUnitSphere();
        // Only x and y come from the random point, so the coins spread up to one unit sideways at
        // a constant depth.
        engine::Tweens::LocalMove(t, {r.x, r.y, DEPTH}, 0.5f).SetEase(engine::Ease::OutCubic);
        _coins.emplace_back(coin);
    }
}

engine::Routine ScreenCoins::MoveCoins() {
    // A copy: the list empties if the window is switched off meanwhile.
    std::vector<engine::Ref<LootCoin>> coins = _coins;
    for (const auto& coin : coins) {
        // A coin destroyed since the copy was taken is skipped, though its pause of a few frames
        // still passes.
        if (coin) coin->Move();
        int frames = engine::Random::Range(1, 5);
        for (int f = 0; f < frames; ++f) co_await engine::NextFrame();
    }
}

void ScreenCoins::OnDisable() {
    for (const auto& coin : _coins)
        if (coin) engine::World::Destroy(&coin->GetGameObject());
    _coins.clear();
}

} // namespace game
