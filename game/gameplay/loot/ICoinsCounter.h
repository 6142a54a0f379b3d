#pragma once
// What flying coins need of the coins counter on screen: the game camera's
// viewport mapping, the world point under the counter icon, and a refresh
// of the shown amount when a coin arrives. The coins counter window
// implements it; flying coins find it among the loaded scenes (or through
// LootCoin::SetCounterSource).
#include "engine/math/Math.h"

namespace game {

class ICoinsCounter {
public:
    virtual ~ICoinsCounter() = default;
    virtual engine::Vector3 WorldToViewportPoint(const engine::Vector3& p) const = 0;
    virtual engine::Vector3 ViewportToWorldPoint(const engine::Vector3& v) const = 0;
    // The world point that shows where the counter icon is, at the depth of
    // `p` in front of the game camera.
    virtual engine::Vector3 GetCounterViewportPosition(const engine::Vector3& p) const = 0;
    virtual void UpdateCoinCounter() = 0;
};

} // namespace game
