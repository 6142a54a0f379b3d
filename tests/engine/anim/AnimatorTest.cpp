/*
 * Tests the animator from the outside: small controllers are written as JSON, parsed, set on a
 * fresh object and stepped in fixed frames, after which state names, transforms, component values
 * and log lines are compared. Parameters set between frames take effect in the next Frame call, so
 * most tests follow the pattern of set, step and compare. Expected values come from the number of
 * frames times DT, so a change of DT would shift them. Further tests evaluate curves alone, feed
 * the parser faulty files and load a controller from the fixture resources.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace anim_test {

// Counts the clip events that reach it.
class EventCounter : public Behaviour {
    ENGINE_TYPE(EventCounter)
public:
    // The reflected name is what the track "EventCounter._level" looks up to write the value.
    static void Reflect(Reflector& r) { r.Field("_level", &EventCounter::_level); }
    void AnimationComplete() { ++completed; }
    float Level() const { return _level; }
    void Hide() {
        ++completed;
        // The object goes inactive from within the event call, while the animator that made the
        // call is still in its update.
        GetGameObject().SetActive(false);
    }
    int completed = 0;

private:
    float _level = 0.f;
};
// The two event lines below tie the function names written in the clips to these methods.
ENGINE_COMPONENT(EventCounter, Behaviour)
ENGINE_ANIMATION_EVENT(EventCounter, AnimationComplete)
ENGINE_ANIMATION_EVENT(EventCounter, Hide)

} // namespace anim_test

using anim_test::EventCounter;

namespace {

constexpr float DT = 0.125f; // exact in binary, so times add up exactly

class AnimatorFixture : public testing_support::EngineTest {
protected:
    // Builds a root "Rig" with one child "Arm" and the parsed controller. The child has its parent
    // before the controller is set, so tracks with the path "Arm" have something to find. The
    // optional out hands back the root for tests that add components to it; that still works after
    // this call, as no frame has run yet.
    Animator* Make(const std::string& json, GameObject** out = nullptr) {
        GameObject* go = GameObject::Create("Rig");
        GameObject* arm = GameObject::Create("Arm");
        arm->GetTransform().SetParent(&go->GetTransform(), false);
        auto* a = go->AddComponent<Animator>();
        a->SetController(AnimatorController::Parse("test.anim.json", json));
        if (out) *out = go;
        return a;
    }
};

// Three states moving "Arm" to x = 0, 10, 20; transitions A→B and B→C on one trigger.
const char* TRIGGER_CHAIN = R"({
  "parameters": [ { "name": "Go", "type": "trigger" }, { "name": "Run", "type": "bool" } ],
  "states": [
    { "name": "A", "clip": { "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 0]] } ] },
      "transitions": [ { "to": "B", "conditions": [ { "parameter": "Go" } ] } ] },
    { "name": "B", "clip": { "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 10]] } ] },
      "transitions": [ { "to": "C", "conditions": [ { "parameter": "Go" } ] } ] },
    { "name": "C", "clip": { "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 20]] } ] } }
  ] })";

TEST_F(AnimatorFixture, TriggerSetTwiceFiresOneTransitionAndIsConsumed) {
    Animator* a = Make(TRIGGER_CHAIN);
    a->SetTrigger("Go");
    a->SetTrigger("Go");
    // One frame takes A to B and uses the trigger up, although B tests the same trigger.
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Go")));
    // If the second SetTrigger had been queued, one of these frames would go on to C. The arm
    // stays at B's x = 10 instead.
    Frames(5, DT);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FLOAT_EQ(a->GetTransform().Find("Arm")->LocalPosition().x, 10.f);
    a->SetTrigger("Go");
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "C");
}

TEST_F(AnimatorFixture, TriggerWaitsForAStateThatTestsIt) {
    // C has no transition on Go: a trigger set there stays set, Play back to B uses it.
    Animator* a = Make(TRIGGER_CHAIN);
    // Play enters C directly, without a transition and without touching a trigger.
    a->Play("C");
    a->SetTrigger("Go");
    Frames(3, DT);
    EXPECT_EQ(a->CurrentStateName(), "C");
    EXPECT_TRUE(a->IsTriggerSet(Animator::StringToHash("Go")));
    // Play keeps the waiting trigger, and the next frame uses it to go from B to C. The state
    // reads C before and after, so the cleared trigger is what shows that B was really entered.
    a->Play("B");
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "C");
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Go")));
}

TEST_F(AnimatorFixture, WrongParameterNameOrTypeIsIgnoredWithAWarning) {
    Animator* a = Make(TRIGGER_CHAIN);
    // An unknown name and a name of another type both leave the parameters as they were and write
    // a warning. Had the second call set the trigger, the frame at the end would have moved A to
    // B.
    a->SetBool("Missing", true);
    a->SetBool("Go", true); // a trigger, not a bool
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Go")));
    EXPECT_TRUE(LoggedContains("does not have", LogLevel::Warning));
    EXPECT_TRUE(LoggedContains("\"Go\", a trigger parameter", LogLevel::Warning));
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "A");
}

TEST_F(AnimatorFixture, BoolTransitionBlendsOverItsDurationAndReachesTheTarget) {
    Animator* a = Make(R"({
      "parameters": [ { "name": "Run", "type": "bool" } ],
      "states": [
        { "name": "Idle", "clip": { "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 0]] } ] },
          "transitions": [ { "to": "Run", "duration": 0.5, "conditions": [ { "parameter": "Run", "mode": "if" } ] } ] },
        { "name": "Run", "clip": { "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 8]] } ] },
          "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Run", "mode": "ifNot" } ] } ] }
      ] })");
    Transform* arm = a->GetTransform().Find("Arm");
    Frame(DT);
    a->SetBool("Run", true);
    // The bool is seen in this frame, but the time of the blend only counts from the next one on.
    Frame(DT); // the transition starts: weight 0
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "Run");
    Frame(DT);
    Frame(DT); // 0.25 of 0.5 s
    // Weight 0.25 / 0.5 = 0.5, so x lies halfway between Idle's 0 and Run's 8.
    EXPECT_NEAR(arm->LocalPosition().x, 4.f, 1e-4f);
    // Two more frames bring the blend to 0.5 s, its full duration: Run becomes the current state
    // and x is exactly its key.
    Frames(2, DT);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 8.f);
    a->SetBool("Run", false);
    // The way back has no duration, so a single frame both changes the state and writes Idle's
    // value.
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 0.f);
}

TEST_F(AnimatorFixture, NumericConditions) {
    // The transitions from any state start here from Hidden, the first state in the list. All
    // conditions of a transition must hold at once: the trigger with Animation 1 fits neither Top
    // nor Left, and Animation 2 without the trigger does nothing. Greater is strict, so speed 5
    // stays in Hidden while 5.5 leads to Fast; -6 lies below -5 and leads to Slow.
    const char* json = R"({
      "parameters": [ { "name": "Animation", "type": "int" }, { "name": "Speed", "type": "float" },
                      { "name": "OpenTrigger", "type": "trigger" } ],
      "states": [ { "name": "Hidden" }, { "name": "Top" }, { "name": "Left" }, { "name": "Fast" }, { "name": "Slow" } ],
      "anyState": [
        { "to": "Top", "conditions": [ { "parameter": "OpenTrigger" }, { "parameter": "Animation", "mode": "equals", "threshold": 0 } ] },
        { "to": "Left", "conditions": [ { "parameter": "OpenTrigger" }, { "parameter": "Animation", "mode": "equals", "threshold": 2 } ] },
        { "to": "Fast", "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 5 } ] },
        { "to": "Slow", "conditions": [ { "parameter": "Speed", "mode": "less", "threshold": -5 } ] }
      ] })";
    struct Case {
        int animation;
        float speed;
        bool trigger;
        const char* state;
    } cases[] = {{0, 0, true, "Top"}, {2, 0, true, "Left"}, {2, 0, false, "Hidden"}, {1, 0, true, "Hidden"},
                 {0, 5, false, "Hidden"}, {0, 5.5f, false, "Fast"}, {0, -6, false, "Slow"}};
    for (const Case& c : cases) {
        // A new rig for each case keeps parameters and states from carrying over. The earlier rigs
        // stay in the world and are stepped along.
        Animator* a = Make(json);
        a->SetInteger("Animation", c.animation);
        a->SetFloat("Speed", c.speed);
        if (c.trigger) a->SetTrigger("OpenTrigger");
        Frame(DT);
        EXPECT_EQ(a->CurrentStateName(), c.state) << c.animation << " " << c.speed << " " << c.trigger;
        EXPECT_EQ(a->GetInteger("Animation"), c.animation);
    }
}

TEST_F(AnimatorFixture, ExitTimeMovesOnAtTheEndOfTheClip) {
    Animator* a = Make(R"({
      "states": [
        { "name": "Win", "clip": { "length": 0.5, "tracks": [ { "path": "Arm", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]], "interpolation": "linear" } ] },
          "transitions": [ { "to": "Done", "exitTime": 1 } ] },
        { "name": "Done" } ] })");
    // Three frames are 0.375 s, or 0.75 of the clip, so the scale has gone from 1 to 1.75.
    Frames(3, DT);
    EXPECT_EQ(a->CurrentStateName(), "Win");
    EXPECT_NEAR(a->GetTransform().Find("Arm")->LocalScale().y, 1.75f, 1e-5f);
    // The fourth frame reaches 0.5 s. The exit time counts in clip lengths, not seconds: 1 means
    // the end of this half-second clip, and no condition is needed.
    Frame(DT);
    EXPECT_EQ(a->CurrentStateName(), "Done");
    // "Done" has no clip of its own: the scale is held where the animator found it.
    Frame(DT);
    EXPECT_FLOAT_EQ(a->GetTransform().Find("Arm")->LocalScale().y, 1.f);
}

// The event sits exactly on the end of a clip one second long, where a pass could easily be missed
// or counted twice. Without a loop it is called once and not again while the clip rests on its
// end; with a loop, 2.5 s hold two full passes and so two calls; after 3 frames, 0.375 s, it is
// not yet due.
TEST_F(AnimatorFixture, ClipEventsAtTheEndOfAClipCallTheirOperationOncePerPass) {
    struct Case {
        bool loop;
        int frames;
        int calls;
    } cases[] = {{false, 40, 1}, {true, 20, 2}, {false, 3, 0}};
    for (const Case& c : cases) {
        std::string json = std::string(R"({ "states": [ { "name": "Open", "clip": { "length": 1, "loop": )") +
                           (c.loop ? "true" : "false") +
                           R"(, "events": [ { "time": 1, "function": "AnimationComplete" } ] } } ] })";
        GameObject* go = nullptr;
        Make(json, &go);
        auto* counter = go->AddComponent<EventCounter>();
        Frames(c.frames, DT); // 40 frames = 5 s, 20 frames = 2.5 s
        EXPECT_EQ(counter->completed, c.calls) << c.loop << " " << c.frames;
    }
}

TEST_F(AnimatorFixture, AnEventThatSwitchesTheObjectOffStopsTheAnimator) {
    GameObject* go = nullptr;
    Animator* a = Make(R"({ "states": [ { "name": "Close", "clip": { "length": 0.25,
        "tracks": [ { "path": "Arm", "property": "localPosition.y", "keys": [[0, 0], [0.25, 100]] } ],
        "events": [ { "time": 0.25, "function": "Hide" } ] } } ] })",
                       &go);
    auto* counter = go->AddComponent<EventCounter>();
    // The event is due in the second frame, at 0.25 s. The object is inactive for the other two,
    // so the count must stay at 1.
    Frames(4, DT);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(counter->completed, 1);
    // An animator whose object is inactive must be gone from the Live list; otherwise it would
    // still count as running.
    EXPECT_TRUE(Animator::Live().empty() || std::find(Animator::Live().begin(), Animator::Live().end(), a) ==
                                                Animator::Live().end());
}

TEST_F(AnimatorFixture, DisabledAnimatorLeavesTransformsAlone) {
    Animator* a = Make(R"({ "states": [ { "name": "Idle", "clip": { "length": 1, "loop": true,
        "tracks": [ { "path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 40], [1, 0]] } ] } } ] })");
    Transform* arm = a->GetTransform().Find("Arm");
    Frames(2, DT);
    // Shows that the animator did turn the arm before it is switched off; without this the rest
    // could pass with a clip that never worked.
    EXPECT_GT(arm->LocalEulerAngles().z, 1.f);
    a->SetEnabled(false); // the ragdoll takes over
    arm->SetLocalEulerAngles({10, 20, 30});
    arm->SetLocalPosition({1, 2, 3});
    // Taken after the manual writes. If the number stands still over six frames, nothing has
    // written to the transform, the rotation included.
    uint64_t version = arm->Version();
    Frames(6, DT);
    EXPECT_EQ(arm->Version(), version);
    EXPECT_EQ(arm->LocalPosition(), Vector3(1, 2, 3));
    a->SetEnabled(true);
    Frame(DT);
    // Once enabled again, one frame is enough for the animator to take the arm back.
    EXPECT_NE(arm->Version(), version);
}

TEST_F(AnimatorFixture, ComponentPropertiesAndReflectedFloatFields) {
    GameObject* go = nullptr;
    // A track without a path aims at the animator's own object, and "Component.field" names a
    // value on one of its components. The last track names a field that does not exist; it must be
    // reported without stopping the others.
    Animator* a = Make(R"({ "states": [ { "name": "Fade", "clip": { "length": 1, "tracks": [
        { "property": "EventCounter._level", "interpolation": "linear", "keys": [[0, 0], [1, 1]] },
        { "path": "Arm", "property": "Image.color.a", "interpolation": "linear", "keys": [[0, 1], [1, 0]] },
        { "path": "Arm", "property": "active", "keys": [[0, 1], [0.75, 0]] },
        { "property": "EventCounter._nothing", "keys": [[0, 0]] } ] } } ] })",
                       &go);
    auto* counter = go->AddComponent<EventCounter>();
    auto* image = a->GetTransform().Find("Arm")->GetGameObject().AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    Frames(4, DT);
    // Four frames are 0.5 s of the clip: the level has risen from 0 to 0.5 while the picture's
    // alpha has fallen from 1 to 0.5.
    EXPECT_FLOAT_EQ(counter->Level(), 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f); // other channels held
    EXPECT_TRUE(image->GetGameObject().ActiveSelf());
    // Two more frames reach 0.75 s, the key that switches the arm off.
    Frames(2, DT);
    EXPECT_FALSE(image->GetGameObject().ActiveSelf()); // switches step, never blend
    EXPECT_TRUE(LoggedContains("which EventCounter does not have", LogLevel::Warning));
}

TEST_F(AnimatorFixture, UiClipsMoveTheAnchoredPositionAndFadeTextsAndGroups) {
    GameObject* go = GameObject::Create("Panel");
    // The anchored properties need a RectTransform, so it takes the place of the plain transform
    // before the child and the animator are attached.
    auto& rt = static_cast<RectTransform&>(go->ReplaceTransform(RectTransform::StaticType()));
    rt.SetAnchoredPosition({5.f, 7.f});
    auto* group = go->AddComponent<CanvasGroup>();
    auto* text = go->AddComponent<Text>();
    // This child keeps its plain transform, so the track that sets its anchoredPosition has
    // nothing to write to and must give the warning checked below.
    GameObject* plain = GameObject::Create("Plain");
    plain->GetTransform().SetParent(&rt, false);
    auto* a = go->AddComponent<Animator>();
    a->SetController(AnimatorController::Parse("ui.anim.json", R"({ "states": [ { "name": "In", "clip": {
        "length": 1, "tracks": [
        { "property": "anchoredPosition.y", "interpolation": "linear", "keys": [[0, 800], [1, 0]] },
        { "property": "Text.color.a", "interpolation": "linear", "keys": [[0, 0], [1, 1]] },
        { "property": "CanvasGroup.alpha", "interpolation": "linear", "keys": [[0, 0], [1, 1]] },
        { "path": "Plain", "property": "anchoredPosition", "keys": [[0, [1, 1]]] } ] } } ] })"));
    Frames(4, DT);
    // Half of the one-second clip has run: y is halfway from 800 to 0, and both alphas are halfway
    // from 0 to 1.
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().y, 400.f);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, 5.f); // the other channel is held
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_TRUE(LoggedContains("which is not a UI rectangle", LogLevel::Warning));
    // Nine frames are 1.125 s, past the end of a clip without a loop: it rests on the last key and
    // does not start again at 800.
    Frames(5, DT);
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(5.f, 0.f));
}

TEST(ClipCurve, Interpolations) {
    using K = ClipCurve::Key;
    // All three curves share keys with the values 0, 10 and 0 at the times 0, 1 and 2. Times
    // outside take the nearest end, so -1 and 3 both give 0. The smooth curve at 0.25 follows 3t²
    // - 2t³ = 0.1875 - 0.03125 = 0.15625, times 10 = 1.5625, and meets the linear one at 0.5 with
    // 5. The step curve keeps the old value right up to the key: 0 at 0.99, 10 at 1.0.
    std::vector<K> keys = {{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}};
    ClipCurve linear(keys, ClipCurve::Interpolation::Linear, false);
    ClipCurve smooth(keys, ClipCurve::Interpolation::Smooth, false);
    ClipCurve step(keys, ClipCurve::Interpolation::Constant, false);
    struct Case {
        const ClipCurve* c;
        float t, v;
    } cases[] = {{&linear, -1, 0},   {&linear, 0.5f, 5},  {&linear, 1.5f, 5}, {&linear, 3, 0},
                 {&smooth, 0.5f, 5}, {&smooth, 0.25f, 1.5625f}, {&smooth, 1, 10}, {&step, 0.99f, 0},
                 {&step, 1.0f, 10}};
    for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.v, 1e-4f) << c.t;
}

TEST(AnimatorControllerData, BadFilesNameTheFaultyValue) {
    // Each entry holds one mistake and a piece of the text expected for it: either the path to the
    // faulty value, such as /states/0/transitions/0/to for a target state that is not in the file,
    // or words from the broken rule. The piece must match the parser's wording exactly, so a
    // reworded message needs a change here too.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({ "states": [] })", "/states"},
        {R"({ "states": [ { "name": "A", "transitions": [ { "to": "B", "exitTime": 1 } ] } ] })", "/states/0/transitions/0/to"},
        {R"({ "states": [ { "name": "A", "transitions": [ { "to": "A" } ] } ] })", "needs a condition or an exit time"},
        {R"({ "parameters": [ { "name": "N", "type": "int" } ], "states": [ { "name": "A",
             "transitions": [ { "to": "A", "conditions": [ { "parameter": "N", "mode": "if" } ] } ] } ] })", "does not suit"},
        {R"({ "parameters": [ { "name": "N", "type": "bool" }, { "name": "N", "type": "int" } ], "states": [ { "name": "A" } ] })", "listed twice"},
        {R"({ "states": [ { "name": "A", "clip": { "tracks": [ { "property": "localPosition", "keys": [[0, 1]] } ] } } ] })",
         "/states/0/clip/tracks/0/keys/0/1"},
        {R"({ "states": [ { "name": "A", "clip": { "loop": true } } ] })", "needs a length above 0"},
        {R"({ "states": [ { "name": "A", "clip": { "length": 0.5, "events": [ { "time": 1, "function": "F" } ] } } ] })", "after the end"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "/defaultState"},
        {R"({ "states": [ { "name": "A", "speeed": 2 } ] })", "unknown state field"},
        {R"({ "states": [ { "name": "A" } )", "malformed JSON"},
    };
    for (const Case& c : cases) {
        try {
            // Parse must throw. If it returns, the next line fails the test and prints the JSON
            // that was accepted, and the loop goes on with the other cases.
            AnimatorController::Parse("Bad.anim.json", c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The file name passed to Parse must be in the message as well, so that an error can
            // be traced to its file.
            EXPECT_NE(std::string(e.what()).find("Bad.anim.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorFixture, ControllersLoadFromTheResourcesStoreAsAnimFiles) {
    auto door = Resources::LoadShared<AnimatorController>("Test/Door");
    ASSERT_NE(door, nullptr);
    GameObject* go = GameObject::Create("Door");
    // The controller turns this child, and it finds it by name, so the name has to agree with the
    // path in the stored file.
    GameObject* leaf = GameObject::Create("Left");
    leaf->GetTransform().SetParent(&go->GetTransform(), false);
    auto* a = go->AddComponent<Animator>();
    a->SetController(door);
    a->SetTrigger("IsOpen");
    // Sixteen frames are 2 s, enough for the door to finish opening. The angle reads back as 270
    // degrees, the same turn as -90.
    Frames(16, DT);
    EXPECT_EQ(a->CurrentStateName(), "Open");
    EXPECT_NEAR(leaf->GetTransform().LocalEulerAngles().y, 270.f, 1e-3f);
}

} // namespace
