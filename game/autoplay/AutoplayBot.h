#pragma once
// The autoplay bot: plays the game through the same input path as a finger.
// It presses the play control of the main window, the skip control of the
// end-of-run and reward windows, and the chests and the claim of a chest
// game (an open chest takes no more presses), and during a run keeps a drag going that steers the
// runner toward the products it can reach and around the obstacles ahead
// (a walking shopper where it will be when the runner gets there).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Collider;
}

namespace game {

class BaseObstacle;
class CollectableProduct;
class ShelfStock;
class PlayerCharacter;
class ShopperWalk;
class Window;

class AutoplayBot : public engine::Behaviour {
    ENGINE_TYPE(AutoplayBot)
public:
    static void Reflect(engine::Reflector&) {}

    void SetSteering(bool on) { _steer = on; }
    bool Steering() const { return _steer; }
    // Off: the bot only steers and leaves the windows' controls alone.
    void SetPressing(bool on) { _press = on; }

    // The lateral offset (-1..1 of the track's reach) the bot would steer to,
    // given the lateral position and distance ahead of what it sees.
    struct Seen {
        float lateral;  // world units, + to the runner's right
        float ahead;    // world units along the runner's heading
        float halfWidth;
        bool obstacle;
    };
    static float ChooseOffset(const std::vector<Seen>& seen, float strafeWidth, float current);

protected:
    void Update() override;

private:
    void PressControls();
    void Steer(PlayerCharacter& character);
    void Release();
    bool PressNamed(Window& window, const std::vector<const char*>& names);
    void Look(PlayerCharacter& character, std::vector<Seen>& out);

    bool _steer = true;
    bool _press = true;
    bool _pointerHeld = false;
    bool _pressPending = false;
    engine::Vector2 _pointer{0.f};
    float _windowSeenFor = 0.f;
    const Window* _lastTop = nullptr;
    int _cachedLevel = -1;
    std::vector<engine::Ref<ShelfStock>> _stocks;
    std::vector<engine::Ref<CollectableProduct>> _products; // not on a shelf
    // Each obstacle with its colliders, gathered once per level (inactive ones
    // too, in the order a walk of its children meets them).
    struct Watched {
        engine::Ref<BaseObstacle> obstacle;
        std::vector<engine::Ref<engine::Collider>> colliders;
        engine::Ref<ShopperWalk> walk; // set for a shopper that strolls
    };
    std::vector<Watched> _obstacles;
};

} // namespace game
