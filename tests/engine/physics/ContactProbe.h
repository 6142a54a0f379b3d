/*
 * Tests add this component to an object, step the world, then read its lists or count entries by
 * kind.
 */
#pragma once
// Records the contacts its object hears, in order.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace testing_support {

class ContactProbe : public engine::Behaviour {
    ENGINE_TYPE(ContactProbe)
public:
    static void Reflect(engine::Reflector&) {}

    struct Event {
        std::string kind; // "enter", "exit", "collision"
        std::string other;
    };
    std::vector<Event> events;
    // Filled for collisions only, so an index here matches one in events only while no trigger
    // entry came before it.
    std::vector<engine::Collision> collisions;

    int Count(const std::string& kind) const;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace testing_support
