// Frames of a stretch of track with 20 shoppers: standing (animated, their
// ragdoll bodies inert), strolling across the aisle as the levels have them
// walk (their bodies and carried goods moved with them every step), and in
// the two seconds after all of them were knocked over (20 ragdolls falling
// and settling). Reports CPU time of a
// whole 0.02 s frame (updates, physics, animation), median and 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "bench/BenchSupport.h"
#include "engine/platform/Subsystem.h"
#include "game/gameplay/obstacles/ObstacleCharacter.h"

namespace bench_obstacles {

using namespace engine;

void Reset() { bench_support::ResetWorld(); }

double ThreadCpuMicros() { return bench_support::ThreadCpuMicros(); }

std::vector<game::ObstacleCharacter*> Build(bool walking = false) {
    Resources::SetRoot(TROLLEON_RESOURCES_DIR);
    std::ifstream layers(std::string(TROLLEON_RESOURCES_DIR) + "/layers.json");
    nlohmann::json j = nlohmann::json::parse(layers);
    for (auto it = j.begin(); it != j.end(); ++it) Layers::Define(std::stoi(it.key()), it.value().get<std::string>());
    auto* floor = GameObject::Create("Floor");
    auto* box = floor->AddComponent<BoxCollider>();
    box->SetSize({20.f, 1.f, 80.f});
    box->SetCenter({0.f, -0.5f, 0.f});
    const char* kinds[] = {"Obstacles/ShopperMan", "Obstacles/ShopperWoman", "Obstacles/ShopperGranny", "Obstacles/ShopperClerk"};
    std::vector<game::ObstacleCharacter*> shoppers;
    for (int i = 0; i < 20; ++i) {
        const Vector3 at(-1.5f + 1.5f * static_cast<float>(i % 3), 0.f, 3.f * static_cast<float>(i));
        if (walking) {
            // What the level builder makes of a shopper with a walk across the aisle.
            const float to = at.x > 0.f ? -1.1f : 1.1f;
            const std::string json = R"({"name": "Walk", "components": [{"type": "SplinePath", "_samplesPerSegment": 8,
                "_points": [{"position": [)" + std::to_string(at.x) + ", 0, " + std::to_string(at.z) +
                                     R"(]}, {"position": [)" + std::to_string(to) + ", 0, " + std::to_string(at.z + 0.8f) +
                                     R"(]}]}], "children": [{"name": "Shopper", "template": ")" + kinds[i % 4] +
                                     R"(", "components": [{"type": "SplineFollower", "_spline": {"ref": ".."}, "_follow": false,
                "_applyRotation": false}, {"type": "ShopperWalk", "_speed": 0.9, "_pause": 1}]}]})";
            GameObject* tpl = ObjectLoader::LoadTemplate(
                "walk" + std::to_string(i) + ".prefab.json",
                std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
            GameObject* go = &Instantiate(*tpl)->GetTransform().Find("Shopper")->GetGameObject();
            shoppers.push_back(go->GetComponent<game::ObstacleCharacter>());
            continue;
        }
        GameObject* tpl = Resources::LoadTemplate(kinds[i % 4]);
        GameObject* go = Instantiate(*tpl, at, Quat::Euler(0.f, 180.f, 0.f));
        shoppers.push_back(go->GetComponent<game::ObstacleCharacter>());
    }
    for (int i = 0; i < 10; ++i) Engine::StepWith(0.02f);
    return shoppers;
}

// Frames of the row of shoppers, standing or strolling their paths.
void StepShoppers(benchmark::State& state, bool walking) {
    Reset();
    Build(walking);
    std::vector<double> times;
    for (auto _ : state) {
        double t0 = ThreadCpuMicros();
        Engine::StepWith(0.02f);
        times.push_back(ThreadCpuMicros() - t0);
    }
    bench_support::ReportMedianAndP99(state, times);
    Reset();
}

void BM_ShoppersStanding(benchmark::State& state) { StepShoppers(state, false); }
BENCHMARK(BM_ShoppersStanding)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ShoppersWalking(benchmark::State& state) { StepShoppers(state, true); }
BENCHMARK(BM_ShoppersWalking)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ShoppersKnockedOver(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        auto shoppers = Build();
        for (auto* s : shoppers) s->Ragdollize(Vec3::forward);
        state.ResumeTiming();
        for (int f = 0; f < 100; ++f) {
            double t0 = ThreadCpuMicros();
            Engine::StepWith(0.02f);
            times.push_back(ThreadCpuMicros() - t0);
        }
    }
    bench_support::ReportMedianAndP99(state, times);
    Reset();
}
BENCHMARK(BM_ShoppersKnockedOver)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace bench_obstacles
