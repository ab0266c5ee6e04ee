/*
 * Pins down when components get their hooks: on being added, within a frame, on switching objects
 * on and off, on changing parents and on destruction. Recording components append "id:Hook" to one
 * global log, and the tests compare that log with the exact order expected. Calls such as
 * AddComponent and SetActive log at once, while Start, the updates and the teardown appear only
 * when the world is stepped. Most tests therefore step or take the log once to get the setup hooks
 * out of the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Global rather than kept in a component, so the entries of OnDisable and OnDestroy can still be
// read after the component is gone.
std::vector<std::string> g_log;

// Logs each hook under its id, which tells several recorders in one log apart.
class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { g_log.push_back(id + ":Awake"); }
    void OnEnable() override { g_log.push_back(id + ":OnEnable"); }
    void Start() override { g_log.push_back(id + ":Start"); }
    void FixedUpdate() override { g_log.push_back(id + ":FixedUpdate"); }
    void Update() override { g_log.push_back(id + ":Update"); }
    void LateUpdate() override { g_log.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ":OnDestroy"); }
};

using Log = std::vector<std::string>;

// The log outlives each test, so it is emptied before the next one starts. The world belongs to
// the fixture, so each test gets a new one.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Recorder* Add(GameObject* go, const std::string& id) {
        auto r = std::make_unique<Recorder>();
        r->id = id;  // before attaching: Awake may run at once
        return static_cast<Recorder*>(go->AddComponent(std::move(r)));
    }
    // Hands over the log and empties it in one go, so the next comparison sees only what happened
    // since.
    Log Take() { return std::exchange(g_log, {}); }
    GameObject* Create(const std::string& name, GameObject* parent = nullptr) {
        return world.ActiveScene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    World world;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInDocumentedOrderWithinAFrame) {
    GameObject* go = Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (Log{"r:Awake", "r:OnEnable"}));
    g_log.clear();
    // 0.02 is exactly one fixed step, so FixedUpdate appears once. Start comes before it, although
    // the component was woken when it was added.
    world.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    g_log.clear();
    Destroy(go);
    // Destroy only marks the object; no hook runs until the world is stepped.
    EXPECT_TRUE(g_log.empty());
    world.Step(0.001f);
    // Once destroyed it gets no more per-frame hooks; the teardown runs at the end of the frame.
    EXPECT_EQ(g_log, (Log{"r:OnDisable", "r:OnDestroy"}));
}

namespace {
// Adds a recorder from inside the update loop. The target is cleared afterwards, so this happens
// once however many frames follow.
class Spawner : public Component {
public:
    GameObject* target = nullptr;
    void Update() override {
        if (!target) return;
        auto r = std::make_unique<Recorder>();
        r->id = "late";
        target->AddComponent(std::move(r));
        target = nullptr;
    }
};
}  // namespace

TEST_F(LifecycleTest, ComponentAddedDuringUpdateIsWokenAtOnceAndStartsNextFrame) {
    GameObject* go = Create("a");
    go->AddComponent<Spawner>()->target = go;
    // The new component is woken in the middle of the frame but gets neither Update nor LateUpdate
    // in it. All its per-frame hooks wait until Start has run in the next one.
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"late:Awake", "late:OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedGameTime) {
    Add(Create("a"), "r");
    // A frame of no length lets Start run without adding to the accumulated time.
    world.Step(0.f);
    Take();
    struct Case {
        float delta;
        int fixedSteps;
    };
    // Fixed step 0.02: short frames carry their time over to later frames.
    const std::vector<Case> cases = {{0.05f, 2}, {0.01f, 1}, {0.005f, 0}, {0.015f, 1}, {0.f, 0}};
    // The cases share one world, so their order matters. 0.05 gives two steps and leaves 0.01;
    // another 0.01 completes a step; 0.005 gives none; 0.015 fills it up to 0.02 for one more; 0
    // adds nothing.
    for (const Case& c : cases) {
        world.Step(c.delta);
        Log log = Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "r:FixedUpdate"), c.fixedSteps) << "delta " << c.delta;
        EXPECT_EQ(log.back(), "r:LateUpdate");
    }
}

// Destruction disables the subtree parents first (a parent's OnDisable still finds its children)
// and then destroys it children first.
TEST_F(LifecycleTest, DestroyDuringFrameSkipsRemainingHooksDisablesParentsFirstAndTearsDownChildrenFirst) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    Add(parent, "p");
    Add(child, "c");
    world.Step(0.f);
    Take();

    // Destroys its victim from within Update. It is created after the parent and the child, so
    // their Updates come first in the frame.
    class Killer : public Component {
    public:
        GameObject* victim = nullptr;
        void Update() override { Destroy(victim); }
    };
    Create("killer")->AddComponent<Killer>()->victim = parent;
    world.Step(0.f);
    // Both Updates ran before the killer's; LateUpdate is skipped once marked.
    EXPECT_EQ(Take(),
              (Log{"p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    EXPECT_EQ(world.ActiveScene().Find("parent"), nullptr);
    // The child went with its parent, which leaves the killer alone in the scene.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 1u);
}

// A Ref reads as empty as soon as its target is marked, and so does the Ref to a component of that
// object. The raw pointer is still used after Destroy, but only before the step that ends the
// frame.
TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneThroughRefsBeforeTheFrameEnds) {
    GameObject* go = Create("a");
    Recorder* r = Add(go, "r");
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    Destroy(go);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    world.Step(0.f);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(goRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = Create("a");
    Recorder* r = Add(go, "r");
    Add(go, "other");
    world.Step(0.f);
    Take();
    // Only the component is marked: it misses this frame's updates and is torn down at the end,
    // while its neighbour runs on as usual.
    Destroy(r);
    world.Step(0.f);
    EXPECT_EQ(Take(), (Log{"other:Update", "other:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(go->Components().size(), 1u);
    EXPECT_TRUE(go->IsAlive());
}

// The object is off before the recorder is added, so Awake never runs. Without it neither
// OnDisable nor OnDestroy is called, and the log stays empty.
TEST_F(LifecycleTest, ComponentThatNeverWokeGetsNoTeardownHooks) {
    GameObject* go = Create("a");
    go->SetActive(false);
    Add(go, "r");
    Destroy(go);
    world.Step(0.f);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* go = Create("a");
    Add(go, "r");
    Time::SetTimeScale(0.5f);
    Destroy(go, 1.f);
    // At half speed one game second takes 120 frames of 1/60 s.
    for (int frame = 1; frame < 120; ++frame) world.Step(1.f / 60.f);
    // At half speed each frame adds 1/120 s of game time, so 119 frames make about 0.992 s, just
    // short of the delay. The next frame reaches it.
    EXPECT_TRUE(go->IsAlive());
    Take();
    world.Step(1.f / 60.f);
    EXPECT_EQ(world.ActiveScene().Find("a"), nullptr);
    Log log = Take();
    EXPECT_EQ(log.back(), "r:OnDestroy");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesDescendantsAndStopsTheirHooks) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    GameObject* grandchild = Create("grandchild", child);
    Add(parent, "p");
    Add(child, "c");
    Add(grandchild, "g");
    world.Step(0.f);
    Take();

    parent->SetActive(false);
    // The hooks ran inside SetActive, with no step in between, from the parent down. The child's
    // own switch stays on; only its state in the hierarchy changes.
    EXPECT_EQ(Take(), (Log{"p:OnDisable", "c:OnDisable", "g:OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // A full fixed step, so a FixedUpdate would show up in the log if the inactive objects still
    // took part.
    world.Step(0.02f);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"p:OnEnable", "c:OnEnable", "g:OnEnable"}));
    // Start doesn't run again after the pause. Each phase goes through all the objects before the
    // next phase begins.
    world.Step(0.f);
    EXPECT_EQ(Take(),
              (Log{"p:Update", "c:Update", "g:Update", "p:LateUpdate", "c:LateUpdate", "g:LateUpdate"}));
}

TEST_F(LifecycleTest, ChildSwitchedOffItselfStaysOffWhenParentReturns) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    Add(parent, "p");
    Add(child, "c");
    // The child is now off for two reasons, its own switch and its parent's. Turning the parent
    // back on removes just one of them.
    child->SetActive(false);
    parent->SetActive(false);
    Take();
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"p:OnEnable"}));
    child->SetActive(true);
    EXPECT_EQ(Take(), (Log{"c:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInactiveWakeOnFirstActivation) {
    GameObject* parent = Create("parent");
    parent->SetActive(false);
    GameObject* child = Create("child", parent);
    Add(parent, "p");
    Add(child, "c");
    // Disabled before it was ever awake. Activation gives it Awake alone; OnEnable and Start are
    // held back until it is enabled itself.
    Recorder* off = Add(child, "off");
    off->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    // A disabled component is still created, but not enabled.
    EXPECT_EQ(Take(), (Log{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "off:Awake"}));
    world.Step(0.f);
    EXPECT_EQ(Take(), (Log{"p:Start", "c:Start", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}));

    parent->SetActive(false);
    parent->SetActive(true);
    // Awake and Start run once in a lifetime.
    EXPECT_EQ(Take(), (Log{"p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}));
    // OnEnable runs at once and Start at the beginning of the next frame, ahead of the Updates of
    // components that started long before.
    off->SetEnabled(true);
    world.Step(0.f);
    EXPECT_EQ(Take(), (Log{"off:OnEnable", "off:Start", "p:Update", "c:Update", "off:Update", "p:LateUpdate",
                           "c:LateUpdate", "off:LateUpdate"}));
}

namespace {
// Remembers the world position at the moment of OnEnable. The starting value of -1 differs from
// the position expected, so a hook that never ran can't pass for a right one.
class PositionProbe : public Component {
public:
    Vector3 seenOnEnable{-1};
    void OnEnable() override { seenOnEnable = transform().GetPosition(); }
};
}  // namespace

TEST_F(LifecycleTest, ReparentingUnderActiveParentEnablesWithTheNewPose) {
    GameObject* shelf = Create("shelf");
    shelf->SetActive(false);
    GameObject* item = Create("item", shelf);
    auto* probe = item->AddComponent<PositionProbe>();
    GameObject* hand = Create("hand");
    hand->transform().SetPosition({5, 0, 0});

    // With false the item keeps its local position, so it lands on the hand at (5, 0, 0). The new
    // pose must be in place before OnEnable runs, or the probe would record the old one.
    item->transform().SetParent(&hand->transform(), false);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(probe->seenOnEnable, Vector3(5, 0, 0));

    // With true the world position is kept instead: the item stays at (5, 0, 0) under its new
    // parent, and the inactive shelf switches it off.
    item->transform().SetParent(&shelf->transform(), true);
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_EQ(item->transform().GetPosition(), Vector3(5, 0, 0));
}
