/*
 * Contacts only queue products, and Update handles the queue, so products touched between two
 * updates reach the runner as one hit. Detect accepts products that are collected and not yet
 * dropped. Update hands the group to the character that collected the first of them, then swings
 * the body and plays the sound and shake.
 */
#include "game/gameplay/obstacles/HangingObstacle.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/gameplay/obstacles/HitShake.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/services/Sound.h"

namespace game {

void HangingObstacle::Reflect(engine::Reflector& r) { r.Field("_pushForce", &HangingObstacle::_pushForce); }
ENGINE_COMPONENT(HangingObstacle, engine::Behaviour)

void HangingObstacle::Awake() { _rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

void HangingObstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) Detect(*collision.collider);
}

void HangingObstacle::OnTriggerEnter(engine::Collider& other) { Detect(other); }

void HangingObstacle::Detect(engine::Collider& other) {
    if (!other.CompareTag("Product")) return;
    auto* product = other.GetGameObject().GetComponent<CollectableProduct>();
    if (!product || !product->IsCollected || product->IsDropped) return;
    // Update empties the queue, so this set is what keeps a product from being counted again when
    // it touches later.
    if (_processedProducts.count(product)) return;
    if (std::any_of(_detectedProducts.begin(), _detectedProducts.end(),
                    [product](const engine::Ref<CollectableProduct>& p) { return p.Raw() == product; }))
        return;
    _detectedProducts.emplace_back(product);
    _processedProducts.insert(product);
}

void HangingObstacle::Update() {
    if (_detectedProducts.empty()) return;
    std::vector<CollectableProduct*> hit;
    // A product may have been dropped or destroyed since its contact was queued, so its state is
    // checked again.
    for (const auto& p : _detectedProducts)
        if (p && !p->IsDropped) hit.push_back(p.Get());
    _detectedProducts.clear();
    if (hit.empty()) return;
    PlayerCharacter* character = hit.front()->CollectedBy();
    if (!character) return;
    character->NotifyCollideHangingObstacle(this, hit);
    // VelocityChange ignores mass, so _pushForce sets the change in spin directly, about the axis
    // pointing to the runner's left.
    if (_rb) _rb->AddTorque(-character->GetTransform().Right() * _pushForce, engine::ForceMode::VelocityChange);
    PlaySFX();
    HitShake::Play();
}

void HangingObstacle::PlaySFX() { Sound::Play("HangingObstacle"); }

} // namespace game
