#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Instances.h"
#include "engine/core/LazyInstance.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Keeps its class-wide instance the way the game's services do.
class Service : public Component {
public:
    static inline InstanceSlot<Service> instance;
    void Awake() override { instance.Set(this); }
    void OnDestroy() override { instance.Clear(this); }
};

// Sets its slot and never clears it.
class Careless : public Component {
public:
    static inline InstanceSlot<Careless> instance;
    void Awake() override { instance.Set(this); }
};

struct Plain {
    int value = 0;
};

// Counts its lives, so a test sees a reset end one and the next use start another.
struct Counted {
    static inline int made = 0;
    static inline int destroyed = 0;
    Counted() { ++made; }
    ~Counted() { ++destroyed; }
    int value = 0;
};

// constinit: both holders are ready before any static initializer could use them.
constinit InstanceSlot<Plain> g_plain;
constinit LazyInstance<Counted> g_counted{[] { return std::make_unique<Counted>(); }};

}  // namespace

TEST(InstanceSlot, ReadsAsThePointerItHolds) {
    Plain a{1}, b{2};
    EXPECT_EQ(g_plain.Get(), nullptr);
    EXPECT_FALSE(g_plain);

    g_plain.Set(&a);
    const Plain* read = g_plain;
    EXPECT_EQ(read, &a);
    EXPECT_TRUE(g_plain == &a);
    EXPECT_EQ(g_plain->value, 1);

    g_plain.Set(&b);
    EXPECT_EQ(g_plain.Get(), &b);
    g_plain.Set(nullptr);
    EXPECT_EQ(g_plain.Get(), nullptr);
}

TEST(InstanceSlot, OnlyTheObjectItHoldsClearsIt) {
    Plain a, b;
    g_plain.Set(&a);
    EXPECT_FALSE(g_plain.Clear(&b));
    EXPECT_EQ(g_plain.Get(), &a);
    EXPECT_FALSE(g_plain.Clear(nullptr));
    EXPECT_EQ(g_plain.Get(), &a);
    EXPECT_TRUE(g_plain.Clear(&a));
    EXPECT_EQ(g_plain.Get(), nullptr);
    EXPECT_FALSE(g_plain.Clear(&a));
}

TEST(InstanceSlot, SetIfEmptyKeepsTheFirstObject) {
    Plain first, second;
    EXPECT_TRUE(g_plain.SetIfEmpty(&first));
    EXPECT_FALSE(g_plain.SetIfEmpty(&second));
    EXPECT_EQ(g_plain.Get(), &first);
    EXPECT_TRUE(g_plain.SetIfEmpty(&first));

    g_plain.Clear(&first);
    EXPECT_TRUE(g_plain.SetIfEmpty(&second));
    EXPECT_EQ(g_plain.Get(), &second);
}

TEST(InstanceSlot, ADestroyedComponentClearsItAtTheEndOfTheFrame) {
    World world;
    GameObject* firstObject = world.ActiveScene().CreateGameObject("first");
    Service* first = firstObject->AddComponent<Service>();
    EXPECT_EQ(Service::instance, first);

    // A newer instance takes the slot; the older one going away leaves it there.
    GameObject* secondObject = world.ActiveScene().CreateGameObject("second");
    Service* second = secondObject->AddComponent<Service>();
    EXPECT_EQ(Service::instance, second);
    Destroy(firstObject);
    world.Step(0.02f);
    EXPECT_EQ(Service::instance, second);

    // Destroy only marks the object: the slot still names it for the rest of the frame.
    Destroy(secondObject);
    EXPECT_EQ(Service::instance, second);
    world.Step(0.02f);
    EXPECT_EQ(Service::instance, nullptr);
}

TEST(InstanceSlot, NeverHandsOutADestroyedObject) {
    {
        World world;
        Careless* careless = world.ActiveScene().CreateGameObject("careless")->AddComponent<Careless>();
        EXPECT_EQ(Careless::instance, careless);
    }
    EXPECT_EQ(Careless::instance.Get(), nullptr);
}

TEST(Instances, ResetAllEmptiesEverySlotAndEndsEveryLazyService) {
    Plain plain;
    Service service;
    g_plain.Set(&plain);
    Service::instance.Set(&service);
    g_counted.Get().value = 7;
    const int made = Counted::made;
    const int destroyed = Counted::destroyed;

    Instances::ResetAll();

    EXPECT_EQ(g_plain.Get(), nullptr);
    EXPECT_EQ(Service::instance.Get(), nullptr);
    EXPECT_EQ(Counted::destroyed, destroyed + 1);
    EXPECT_EQ(Counted::made, made);
    // The next use starts a fresh one, as at program start.
    EXPECT_EQ(g_counted.Get().value, 0);
    EXPECT_EQ(Counted::made, made + 1);
}

TEST(Instances, ResetAllRefusesWhileAWorldRuns) {
    Plain plain;
    g_plain.Set(&plain);
    {
        World world;
        EXPECT_THROW(Instances::ResetAll(), std::logic_error);
    }
    EXPECT_EQ(g_plain.Get(), &plain);
}

TEST(Instances, ASlotThatIsGoneLeavesTheRegistry) {
    Plain plain;
    auto first = std::make_unique<InstanceSlot<Plain>>();
    auto middle = std::make_unique<InstanceSlot<Plain>>();
    auto last = std::make_unique<InstanceSlot<Plain>>();
    first->Set(&plain);
    middle->Set(&plain);
    last->Set(&plain);

    middle.reset();
    Instances::ResetAll();
    EXPECT_EQ(first->Get(), nullptr);
    EXPECT_EQ(last->Get(), nullptr);

    // Reset slots stay registered and are reset again.
    last->Set(&plain);
    last.reset();
    first->Set(&plain);
    Instances::ResetAll();
    EXPECT_EQ(first->Get(), nullptr);
}
