// Per-frame cost of character animation and cameras: animators sampling a
// run cycle onto a limb skeleton, arm IK on top, and the camera pass.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/IKBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "bench/BenchSupport.h"
#include "engine/platform/Subsystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace bench_anim {

using namespace engine;

// Called at the start and end of both benchmarks, so neither measures objects left behind by the
// other.
void Reset() { bench_support::ResetWorld(); }

// Ten limb tracks of a 0.6 s loop, blended into from idle.
std::shared_ptr<AnimatorController> RunController() {
    std::string tracks;
    const char* bones[] = {"LHip", "RHip", "LHip/LKnee", "RHip/RKnee", "LArm", "RArm", "LArm/LElbow", "RArm/RElbow",
                           "Spine", "Spine/Head"};
    // The comma goes in front of every track but the first, because JSON allows no trailing comma.
    // Paths are relative to the animated root, so they must match the names and nesting of the
    // bones built in the benchmark.
    for (const char* b : bones) {
        if (!tracks.empty()) tracks += ",";
        // The swing goes 0, 30, 0, -30, 0 degrees; the first and last keys are equal, so the loop
        // closes without a jump.
        tracks += std::string(R"({"path": ")") + b +
                  R"(", "property": "localEulerAngles.x", "keys": [[0, 0], [0.15, 30], [0.3, 0], [0.45, -30], [0.6, 0]]})";
    }
    // Idle has no clip, and its one transition waits for the Run parameter. The cycle therefore
    // plays only once the caller sets that bool, after a blend of 0.2 s.
    std::string json = R"({"parameters": [{"name": "Run", "type": "bool"}], "states": [
        {"name": "Idle", "transitions": [{"to": "Run", "duration": 0.2, "conditions": [{"parameter": "Run"}]}]},
        {"name": "Run", "clip": {"length": 0.6, "loop": true, "tracks": [)" +
                       tracks + "]}}]}";
    return AnimatorController::Parse("bench.anim.json", json);
}

// Creates a named child whose offset is in the parent's space, and returns it so that calls can be
// nested into chains.
Transform* Bone(Transform* parent, const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(parent, false);
    go->GetTransform().SetLocalPosition(at);
    return &go->GetTransform();
}

static void BM_AnimatorsRunCycleWithArmIK(benchmark::State& state) {
    Reset();
    // Parsed once and shared by all the runners, outside the timed loop.
    auto ctrl = RunController();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* root = GameObject::Create("Runner");
        Transform* r = &root->GetTransform();
        Transform* spine = Bone(r, "Spine", {0, 1, 0});
        Bone(spine, "Head", {0, 0.5f, 0});
        Transform* lArm = Bone(r, "LArm", {-0.2f, 1.4f, 0});
        Transform* lElbow = Bone(lArm, "LElbow", {0, -0.28f, 0});
        Transform* lHand = Bone(lElbow, "LHand", {0, -0.26f, 0});
        Transform* rArm = Bone(r, "RArm", {0.2f, 1.4f, 0});
        Transform* rElbow = Bone(rArm, "RElbow", {0, -0.28f, 0});
        Transform* rHand = Bone(rElbow, "RHand", {0, -0.26f, 0});
        // The inner call makes the hip and the outer one hangs the knee under it, which gives the
        // path "LHip/LKnee" that the clip uses.
        Bone(Bone(r, "LHip", {-0.1f, 0.9f, 0}), "LKnee", {0, -0.4f, 0});
        Bone(Bone(r, "RHip", {0.1f, 0.9f, 0}), "RKnee", {0, -0.4f, 0});
        auto* a = root->AddComponent<Animator>();
        a->SetController(ctrl);
        a->SetBool("Run", true);
        auto* ik = root->AddComponent<IKBody>();
        // The fourth entry lies about 0.44 from the shoulder, while the arm is 0.28 + 0.26 = 0.54
        // long, so it is within reach only with a bent elbow.
        ik->LeftArm() = {lArm, lElbow, lHand, Bone(r, "LT", {-0.3f, 1.1f, 0.3f}), nullptr};
        ik->RightArm() = {rArm, rElbow, rHand, Bone(r, "RT", {0.3f, 1.1f, 0.3f}), nullptr};
    }
    for (auto _ : state) {
        Time::BeginFrame(1.f / 60.f);
        // Runs just the animation hook of each subsystem, not a whole engine frame.
        for (Subsystem* s : Subsystems::All()) s->OnAnimate(1.f / 60.f, 1.f / 60.f);
    }
    // Counts one item per runner and frame, so the rates for 1 and 50 runners can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Reset();
}
BENCHMARK(BM_AnimatorsRunCycleWithArmIK)->Arg(1)->Arg(50);

static void BM_CameraPassWhileBlending(benchmark::State& state) {
    Reset();
    GameObject* target = GameObject::Create("Target");
    auto* brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    // At 1/60 s per frame a blend this long would take 6e10 frames, far more than a run reaches.
    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1e9f}); // keeps blending
    VirtualCamera* cams[3];
    // The reference to the pointer is needed: the assignment must fill the array, not a copy of
    // its element.
    for (auto*& c : cams) {
        c = GameObject::Create("V")->AddComponent<VirtualCamera>();
        c->SetFollow(&target->GetTransform());
        c->SetLookAt(&target->GetTransform());
    }
    // This untimed pass lets the brain process the three cameras before cams[0] is switched, since
    // a blend needs a view to start from.
    for (Subsystem* s : Subsystems::All()) s->OnLateUpdate();
    cams[0]->GetGameObject().SetActive(false);
    cams[0]->GetGameObject().SetActive(true);
    float z = 0.f;
    for (auto _ : state) {
        Time::BeginFrame(1.f / 60.f);
        // Moves the target 0.1 per frame, or 6 units per second of game time, so following and
        // aiming have a new position to work from each time.
        target->GetTransform().SetPosition({0, 0, z += 0.1f});
        for (Subsystem* s : Subsystems::All()) s->OnLateUpdate();
    }
    benchmark::DoNotOptimize(brain->OutputState());
    Reset();
}
BENCHMARK(BM_CameraPassWhileBlending);

} // namespace bench_anim
