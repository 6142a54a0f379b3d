#pragma once
// A sign or lamp hanging over the track on a hinge. It knocks individual
// products off the pile: every product it touches (once per product, ever)
// is reported to the runner that collected it, together with the others hit
// in the same frame, so the pile breaks above the lowest of them; then the
// obstacle swings away and plays its clank.
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

class CollectableProduct;

class HangingObstacle : public engine::Behaviour {
    ENGINE_TYPE(HangingObstacle)

public:
    static void Reflect(engine::Reflector& r);

    void PlaySFX();
    // Products hit since the last frame, in the order they touched.
    const std::vector<engine::Ref<CollectableProduct>>& DetectedProducts() const { return _detectedProducts; }
    bool HasProcessed(const CollectableProduct& product) const { return _processedProducts.count(&product) != 0; }

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Products whose colliders are triggers reach it this way.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Detect(engine::Collider& other);

    float _pushForce = 3.f;
    std::vector<engine::Ref<CollectableProduct>> _detectedProducts;
    // Identity only, never dereferenced: a product once hit stays hit.
    std::set<const CollectableProduct*> _processedProducts;
    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace game
