/*
 * Turns the physics callbacks into entries of one list, so a test can check which contacts arrived
 * and in what order.
 */
#include "tests/engine/physics/ContactProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace testing_support {

ENGINE_COMPONENT(ContactProbe, engine::Behaviour)

int ContactProbe::Count(const std::string& kind) const {
    int n = 0;
    // The comparison adds 1 or 0; a kind that was not recorded gives 0.
    for (auto& e : events) n += e.kind == kind;
    return n;
}

void ContactProbe::OnTriggerEnter(engine::Collider& other) { events.push_back({"enter", other.GetGameObject().Name()}); }
void ContactProbe::OnTriggerExit(engine::Collider& other) { events.push_back({"exit", other.GetGameObject().Name()}); }
void ContactProbe::OnCollisionEnter(const engine::Collision& collision) {
    events.push_back({"collision", collision.collider->GetGameObject().Name()});
    // Keeps the contact points and velocities for later checks.
    collisions.push_back(collision);
}

} // namespace testing_support
