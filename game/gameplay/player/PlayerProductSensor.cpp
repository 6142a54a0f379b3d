/*
 * Narrows trigger contacts down to objects that are tagged "Product" and also carry an IProduct,
 * then raises OnSenseProduct; whether the product can still be taken is not checked here.
 */
#include "game/gameplay/player/PlayerProductSensor.h"

#include "engine/core/Reflection.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/shelves/IProduct.h"

namespace game {

ENGINE_COMPONENT(PlayerProductSensor, engine::Behaviour)

void PlayerProductSensor::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Product")) return;
    if (auto* product = other.GetGameObject().GetComponent<IProduct>()) OnSenseProduct.Invoke(product);
}

} // namespace game
