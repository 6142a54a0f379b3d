// One physics step of a busy stretch of track: 300 products resting on the
// floor, 40 kinematic movers sweeping through them and 20 triggers. Reports
// CPU time per 0.02 s step, median and 99th percentile over the run.
// BM_RestingTrack: a long track of what mostly stands still (1,000 kinematic
// bodies, 60 obstacle triggers each over 10 kinematic parts of its own) and
// one runner with a trigger passing by: what resting and own-part pairs cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "bench/BenchSupport.h"
#include "engine/platform/Subsystem.h"

namespace bench_physics {

using namespace engine;

void Reset() { bench_support::ResetWorld(); }

double ThreadCpuMicros() { return bench_support::ThreadCpuMicros(); }

struct Scene {
    std::vector<Transform*> movers;
};

Scene Build(bool keepAwake) {
    Scene s;
    auto* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->SetSize({60.f, 1.f, 60.f});
    for (int i = 0; i < 300; ++i) {
        auto* p = GameObject::Create("Product");
        p->GetTransform().SetPosition({-15.f + 1.f * static_cast<float>(i % 30), 0.2f, -5.f + 1.f * static_cast<float>(i / 30)});
        p->AddComponent<BoxCollider>()->SetSize({0.3f, 0.4f, 0.3f});
        auto* rb = p->AddComponent<Rigidbody>();
        if (keepAwake) rb->SetSleepThresholds(0.f, 0.f);
    }
    for (int i = 0; i < 40; ++i) {
        auto* m = GameObject::Create("Mover");
        m->GetTransform().SetPosition({-15.f + 0.75f * static_cast<float>(i), 0.5f, -6.f});
        auto* c = m->AddComponent<CapsuleCollider>();
        c->SetRadius(0.2f);
        c->SetHeight(1.f);
        m->AddComponent<Rigidbody>()->SetIsKinematic(true);
        s.movers.push_back(&m->GetTransform());
    }
    for (int i = 0; i < 20; ++i) {
        auto* t = GameObject::Create("Trigger");
        t->GetTransform().SetPosition({-15.f + 1.5f * static_cast<float>(i), 1.f, 0.f});
        auto* box = t->AddComponent<BoxCollider>();
        box->SetSize({1.f, 2.f, 12.f});
        box->SetIsTrigger(true);
    }
    // Let the products settle before measuring.
    for (int i = 0; i < 100; ++i) Physics::Simulate(0.02f);
    return s;
}

void BM_PhysicsStep(benchmark::State& state) {
    Reset();
    Scene s = Build(state.range(0) != 0);
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        // Movers sweep across the product field and back.
        float z = -6.f + 8.f * (1.f - std::cos(static_cast<float>(frame) * 0.02f)) ;
        for (Transform* m : s.movers) {
            Vector3 p = m->Position();
            m->SetPosition({p.x, p.y, z});
        }
        ++frame;
        double t0 = ThreadCpuMicros();
        Physics::Simulate(0.02f);
        times.push_back(ThreadCpuMicros() - t0);
    }
    bench_support::ReportMedianAndP99(state, times);
    Reset();
}
// 0: products may fall asleep (the usual case); 1: kept awake (worst case).
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_RestingTrack(benchmark::State& state) {
    Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* p = GameObject::Create("Stock");
        p->GetTransform().SetPosition({(i % 2 ? 2.7f : -2.7f), 1.f, 0.4f * static_cast<float>(i / 2)});
        p->AddComponent<BoxCollider>()->SetSize({0.2f, 0.3f, 0.2f});
        p->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    for (int i = 0; i < 60; ++i) {
        auto* o = GameObject::Create("Obstacle");
        o->GetTransform().SetPosition({0.f, 0.6f, 3.f + 3.3f * static_cast<float>(i)});
        auto* zone = o->AddComponent<BoxCollider>();
        zone->SetSize({1.2f, 1.2f, 0.6f});
        zone->SetIsTrigger(true);
        for (int k = 0; k < 10; ++k) {
            auto* part = GameObject::Create("Part");
            part->GetTransform().SetParent(&o->GetTransform(), false);
            part->GetTransform().SetLocalPosition({-0.45f + 0.1f * static_cast<float>(k), 0.f, 0.f});
            part->AddComponent<CapsuleCollider>()->SetRadius(0.1f);
            part->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
    }
    auto* runner = GameObject::Create("Runner");
    runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* reach = runner->AddComponent<BoxCollider>();
    reach->SetSize({3.f, 2.f, 3.f});
    reach->SetIsTrigger(true);
    for (int i = 0; i < 150; ++i) Physics::Simulate(0.02f); // three seconds: what rests, rests
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        runner->GetTransform().SetPosition({0.f, 1.f, 0.14f * static_cast<float>(frame++ % 1400)});
        double t0 = ThreadCpuMicros();
        Physics::Simulate(0.02f);
        times.push_back(ThreadCpuMicros() - t0);
    }
    bench_support::ReportMedianAndP99(state, times);
    Reset();
}
BENCHMARK(BM_RestingTrack)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace bench_physics
