#pragma once
// What flying coins need of the coins counter on screen: the game camera's
// viewport mapping, the world point under the counter icon, and a refresh
// of the shown amount when a coin arrives. The coins counter window
// implements it and is listed here while it is active, so flying coins find
// it without searching the scenes (or through LootCoin::SetCounterSource).
#include <algorithm>
#include <vector>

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

    // The first counter that is active now; null while none is shown.
    static ICoinsCounter* Active() { return Listed().empty() ? nullptr : Listed().front(); }
    // Counters call these when they become active and when they stop being so.
    static void Listen(ICoinsCounter* counter) {
        if (std::find(Listed().begin(), Listed().end(), counter) == Listed().end()) Listed().push_back(counter);
    }
    static void Unlisten(ICoinsCounter* counter) { std::erase(Listed(), counter); }

private:
    static std::vector<ICoinsCounter*>& Listed() {
        static std::vector<ICoinsCounter*> listed;
        return listed;
    }
};

} // namespace game
