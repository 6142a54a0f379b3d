#pragma once
// Queries of the physics world and its settings: rays, overlaps, gravity,
// and which layers collide. Layer masks are bit sets of layer numbers
// (engine::Layers::Mask("Ground")).
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The hit rigid body's transform, or the collider's.
    Transform* GetTransform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = INFINITY;

    // The first collider along the ray within maxDistance on a layer in the
    // mask. A ray that starts inside a shape does not hit that shape.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit* hit = nullptr, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same without a length limit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        int layerMask = Layers::ALL);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = INFINITE_DISTANCE, int layerMask = Layers::ALL,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int layerMask = Layers::ALL,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries hit triggers when asked to use the global setting.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The collision matrix: pairs of layers whose colliders pass through each
    // other (no contacts, no trigger events).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that `layer` collides with.
    static int GetLayerCollisionMask(int layer);

    // Where the action is: moving bodies further than `behind` metres behind
    // `point` (along `forward`) are put to rest each step, so what a run has
    // left behind costs nothing. ClearFocus ends it.
    static void SetFocus(const Vector3& point, const Vector3& forward, float behind);
    static void ClearFocus();

    // The game's settings, "physics.json" in the resources store (read at
    // start-up): {"gravity": [0, -9.81, 0], "queriesHitTriggers": true,
    // "ignoreLayerCollisions": [["Ragdoll", "Player"]]}. Layer names come from
    // the layer set-up. A bad value throws DataError naming `file` and where.
    static void ApplySettings(const nlohmann::json& settings, const std::string& file);

    // One step of the world (the frame loop calls it at each fixed step).
    static void Simulate(float step);
    // Applies pending changes (new colliders, moved transforms) without stepping.
    static void SyncTransforms();
};

} // namespace engine
