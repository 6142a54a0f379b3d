/*
 * Pins down when component hooks run and how objects are created, copied, loaded, queried and
 * destroyed. Most tests act on objects carrying ProbeBehaviour, whose hooks write "label:Hook"
 * entries to one journal shared by all probes, then compare the entries in exact order. Take
 * empties that journal, so each expectation covers only what happened since the previous one.
 * Template tests load fixtures through Resources and copy them with Instantiate, and the closing
 * part checks that update passes find hooks overridden in derived classes.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Reflection.h"

#include <fstream>
#include "engine/core/Resources.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/ProbeBehaviour.h"

using namespace engine;
using testing_support::ProbeBehaviour;

class Lifecycle : public testing_support::EngineTest {
protected:
    std::vector<std::string>& J() { return ProbeBehaviour::Journal(); }
    // The journal outlives a single test, so it is cleared after the base SetUp to drop old
    // entries along with anything the setup recorded.
    void SetUp() override {
        EngineTest::SetUp();
        J().clear();
    }
    std::vector<std::string> Take() {
        auto v = J();
        J().clear();
        return v;
    }
};

TEST_F(Lifecycle, InstantiateActivateDeactivateDestroyOrder) {
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<ProbeBehaviour>();
    p->label = "a";
    // AddComponent on an active object wakes it at once (label set after Awake).
    EXPECT_EQ(Take(), (std::vector<std::string>{":Awake", ":OnEnable"}));
    Frame();
    // Start waits for the first frame and runs just before the first Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:Update"}));
    go->SetActive(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
    go->SetActive(true);
    Frame();
    // Reactivation brings OnEnable again, but neither Awake nor Start, which run once per
    // component.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable", "a:Update"}));
    Ref<ProbeBehaviour> ref(p);
    // Destroy is deferred to the end of the frame: the object still gets its Update, and only then
    // OnDisable and OnDestroy. The Ref turns false once the object is gone, without anyone
    // resetting it.
    World::Destroy(go);
    EXPECT_TRUE(ref); // still there until the end of the frame
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Update", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST_F(Lifecycle, TemplateCopyWakesActiveObjectsOnlyAndDisabledBehaviourGetsAwakeOnly) {
    GameObject* tpl = Resources::LoadTemplate("Test/Probe");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(Take().empty()); // templates never run
    // Waking goes parent before child, and each object finishes Awake and OnEnable before the next
    // begins. The inactive Hidden object stays silent until it is first activated below.
    GameObject* copy = Instantiate(*tpl);
    auto journal = Take();
    EXPECT_EQ(journal, (std::vector<std::string>{"root:Awake", "root:OnEnable", "hand:Awake", "hand:OnEnable"}));
    Transform* hidden = copy->GetTransform().Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->GetGameObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));

    GameObject* go = GameObject::Create("B");
    // Adding the component to an inactive object postpones Awake, so the label is already set when
    // the journal entry is written.
    go->SetActive(false);
    auto* p = go->AddComponent<ProbeBehaviour>();
    p->label = "b";
    // The component's own switch holds back OnEnable but not Awake, which depends on the object
    // being active.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:Awake"}));
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndDestroyTakesSubtree) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* p = child->AddComponent<ProbeBehaviour>();
    p->label = "c";
    // Discards the Awake and OnEnable entries so that the next check sees only the deactivation.
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
    Ref<GameObject> childRef(child);
    // The child goes with its parent at once, with no frame needed. It is already disabled, so
    // OnDestroy comes without a second OnDisable.
    World::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDestroy"}));
}

TEST_F(Lifecycle, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* tpl = Resources::LoadTemplate("Test/Probe");
    ASSERT_NE(tpl, nullptr);
    auto* tplProbe = tpl->GetComponent<ProbeBehaviour>();
    ASSERT_TRUE(tplProbe->target);
    EXPECT_EQ(tplProbe->target->Name(), "Hand");
    ASSERT_TRUE(tplProbe->outside);
    GameObject* copy = Instantiate(*tpl);
    auto* probe = copy->GetComponent<ProbeBehaviour>();
    GameObject* copyHand = &copy->GetTransform().Find("Arm/Hand")->GetGameObject();
    EXPECT_EQ(probe->target.Get(), copyHand);          // inside: remapped to the copy
    EXPECT_EQ(probe->outside.Get(), tplProbe->outside.Get()); // outside: kept
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(copy->Tag(), "Product");
    auto* handProbe = copyHand->GetComponent<ProbeBehaviour>();
    // This reference points up the hierarchy, from Hand to its parent Arm, and must be remapped
    // just like the downward one.
    EXPECT_EQ(handProbe->target.Get(), &copy->GetTransform().Find("Arm")->GetGameObject());
    // Pose came across.
    EXPECT_NEAR(copy->GetTransform().Position().y, 2.f, 1e-5f);
    EXPECT_NEAR(copy->GetTransform().LossyScale().x, 2.f, 1e-5f);
    // A copy of the copy refers to its own parts again.
    GameObject* second = Instantiate(*copy);
    // The target must be the second copy's own Hand; a reference kept as it was would still point
    // into the first copy.
    EXPECT_EQ(second->GetComponent<ProbeBehaviour>()->target.Get(), &second->GetTransform().Find("Arm/Hand")->GetGameObject());
}

TEST_F(Lifecycle, NestedTemplateAppliesOverridesAndBadFilesReportPathAndPointer) {
    GameObject* nested = Resources::LoadTemplate("Test/Nested");
    ASSERT_NE(nested, nullptr);
    auto* inner = nested->GetTransform().Find("Inner");
    ASSERT_NE(inner, nullptr);
    auto* probe = inner->GetGameObject().GetComponent<ProbeBehaviour>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "overridden");
    EXPECT_FLOAT_EQ(probe->speed, 7.f);

    struct Case {
        const char* path;
        // A fragment of the message, not the whole of it. Where a value is at fault, it includes
        // the JSON pointer to the spot in the file.
        const char* expect;
    } cases[] = {
        {"Test/BadValue", "Test/BadValue.prefab.json at /components/0/speed: expected a number"},
        {"Test/BadType", "at /components/0: unknown component type \"NoSuchThing\""},
        {"Test/BadField", "at /components/0/nope: unknown field \"nope\""},
        {"Test/BadRef", "at /components/0/target: reference \"Missing/Child\" names no object"},
        {"Test/Malformed", "Test/Malformed.prefab.json: malformed JSON"},
        {"Test/SelfLoop", "contains itself"},
        {"Test/Deep", "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Resources::LoadTemplateOrThrow(c.path);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
        // The same failure through the non-throwing loader has to come back as null.
        EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr);
    }
    // Found by fuzzing: a number too large for any type is a malformed file, not a crash.
    std::ifstream in(TROLLEON_TEST_FIXTURES "/fuzz/scene-number-overflow.json", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing fixture would also read as no bytes and might throw for the wrong reason, so that
    // is ruled out first.
    ASSERT_FALSE(bytes.empty());
    EXPECT_THROW(ObjectLoader::LoadSceneObjects("overflow.scene.json", bytes), DataError);
}

TEST_F(Lifecycle, ComponentQueriesFollowHierarchyAndActivity) {
    GameObject* tpl = Resources::LoadTemplate("Test/Probe");
    GameObject* copy = Instantiate(*tpl);
    // The template puts probes on the root, Hand and the inactive Hidden. Queries skip inactive
    // objects unless passed true, hence 2 and then 3.
    EXPECT_EQ(copy->GetComponentsInChildren<ProbeBehaviour>().size(), 2u);
    EXPECT_EQ(copy->GetComponentsInChildren<ProbeBehaviour>(true).size(), 3u);
    auto* hand = &copy->GetTransform().Find("Arm/Hand")->GetGameObject();
    // The upward search starts at the object itself, so Hand finds its own probe, while Arm, which
    // has none, gets the root's.
    EXPECT_EQ(hand->GetComponentInParent<ProbeBehaviour>(), hand->GetComponent<ProbeBehaviour>());
    EXPECT_EQ(copy->GetTransform().Find("Arm")->GetGameObject().GetComponentInParent<ProbeBehaviour>(),
              copy->GetComponent<ProbeBehaviour>());
    EXPECT_EQ(copy->GetComponent<Behaviour>(), copy->GetComponent<ProbeBehaviour>()); // derived types match
    // The loaded template carries three probes of its own, and the counts stay at 2 and 3 because
    // templates are not part of the scene.
    EXPECT_EQ(SceneManager::FindObjectsOfType<ProbeBehaviour>().size(), 2u);
    EXPECT_EQ(SceneManager::FindObjectsOfType<ProbeBehaviour>(true).size(), 3u);
    EXPECT_EQ(copy->GetTransform().Find("Arm/Nope"), nullptr);
    EXPECT_EQ(hand->Path(), "Probe/Arm/Hand");
}

TEST_F(Lifecycle, ReparentKeepsWorldPoseOrLocalPlacement) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({10, 0, 0});
    a->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({10, 0, 5});
    // Passing true keeps the world pose, so the local position is recomputed to make up for the
    // parent's offset and rotation.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    Vector3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.f, 1e-4f);
    EXPECT_NEAR(p.z, 5.f, 1e-4f);
    // +z rotated 90 degrees about y points to +x: local z=5 lies along world -x.
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, -5.f, 1e-4f);
    GameObject* c = GameObject::Create("C");
    c->GetTransform().SetLocalPosition({0, 0, 1});
    c->GetTransform().SetParent(&a->GetTransform(), false);
    // Passing false keeps the local (0, 0, 1). The parent's 90-degree turn maps it to world (1, 0,
    // 0), and adding the parent's x of 10 gives 11.
    EXPECT_NEAR(c->GetTransform().Position().x, 11.f, 1e-4f);
    // Sibling order.
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 0);
    // Moving c to index 0 pushes b back, so c becomes the first child.
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(a->GetTransform().GetChild(0), &c->GetTransform());
    // c is already a child of a, so this would close a loop in the hierarchy; it must throw rather
    // than link the two.
    EXPECT_THROW(a->GetTransform().SetParent(&c->GetTransform()), InvalidOperationException);
}

namespace {
// Takes its Update from the probe and adds a fixed-step hook of its own.
class StepProbe : public ProbeBehaviour {
    ENGINE_TYPE(StepProbe)
public:
    int steps = 0;

private:
    // Private on purpose for the test: the hook mask has to include an override that outside code
    // cannot call by name.
    void FixedUpdate() override { ++steps; }
};
// No type entry of its own: the world cannot know its hooks from the probe's.
class UnlistedLateProbe : public ProbeBehaviour {
public:
    int lates = 0;

private:
    void LateUpdate() override { ++lates; }
};
} // namespace
ENGINE_COMPONENT(StepProbe, ProbeBehaviour)

TEST_F(Lifecycle, EachPassReachesEveryComponentWhoseClassOverridesItsHook) {
    // Overrides count wherever they are declared: protected, private, inherited.
    EXPECT_EQ(Transform::EngineUpdateHooks(), 0);
    // The masks are read from the class without any instance, and StepProbe's combines the
    // inherited Update with its own FixedUpdate.
    EXPECT_EQ(ProbeBehaviour::EngineUpdateHooks(), kUpdateHook);
    EXPECT_EQ(StepProbe::EngineUpdateHooks(), kUpdateHook | kFixedUpdateHook);

    GameObject* go = GameObject::Create("Mixed");
    auto* plain = go->AddComponent<ProbeBehaviour>();
    auto* step = go->AddComponent<StepProbe>();
    auto* late = go->AddComponent<UnlistedLateProbe>();
    plain->label = "plain";
    step->label = "step";
    late->label = "late";
    Take();
    Frame();
    // Registration order is the update order, across types.
    EXPECT_EQ(Take(), (std::vector<std::string>{"plain:Start", "step:Start", "late:Start", "plain:Update", "step:Update",
                                                "late:Update"}));
    // Reached although the class registers no type of its own, so its LateUpdate must not be lost
    // behind the probe's Update-only mask.
    EXPECT_EQ(late->lates, 1);
    // The frame above may already have run fixed steps, so the check compares with this count
    // rather than with zero.
    int steps = step->steps;
    World::Instance().RunFixedUpdate();
    EXPECT_EQ(step->steps, steps + 1);
    // Still 1 from the single Frame, which shows that the fixed pass does not run Update as well.
    EXPECT_EQ(plain->updates, 1);
}
