/*
 * Builds ground, boxes and balls directly in the live world and advances it in fixed frames for
 * the physics tests. Ground gets a collider but no Rigidbody, so it serves as static geometry,
 * while Box and Ball hand back the body for the test to push and measure.
 */
#pragma once
// A clean engine per test plus builders for the usual bodies. Frames are
// 0.02 s long, so each Frame() runs exactly one physics step.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/physics/ContactProbe.h"

namespace testing_support {

class PhysicsTest : public EngineTest {
protected:
    static constexpr float STEP = 0.02f;
    void Step(int n = 1) { Frames(n, STEP); }

    // top is the height of the upper face, not of the centre: the slab is 1 thick, so top = -2000
    // puts the centre at -2000.5.
    engine::GameObject* Ground(const std::string& name = "Ground", float top = 0.f) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({0.f, top - 0.5f, 0.f});
        go->AddComponent<engine::BoxCollider>()->SetSize({40.f, 1.f, 40.f});
        return go;
    }
    // pos is the centre, so a unit box rests on a ground with top 0 at y = 0.5. The kinematic flag
    // is set before any step runs, so such a box never starts to fall.
    engine::Rigidbody* Box(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size = engine::Vector3(1.f),
                           bool kinematic = false) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    engine::Rigidbody* Ball(const std::string& name, const engine::Vector3& pos, float radius = 0.5f) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go->AddComponent<engine::Rigidbody>();
    }
    static ContactProbe* Probe(engine::GameObject& go) { return go.AddComponent<ContactProbe>(); }
};

} // namespace testing_support
