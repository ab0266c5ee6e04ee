#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/PhysicsRaycaster.h"

using namespace engine;

namespace {

// A camera at the origin looking down +Z at a crate 5 m away, in the middle of the 1280 x 720
// screen, with a UI button in the top-left corner of the screen and one over the crate's left half.
class Pointers3D : public uitest::UiScene {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1280, 720);
        world.AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* eye = world.ActiveScene().CreateGameObject("Camera");
        eye->AddComponent<Camera>();
        raycaster = eye->AddComponent<PhysicsRaycaster>();
        crate = world.ActiveScene().CreateGameObject("Crate");
        crate->transform().SetPosition({0, 0, 5});
        box = crate->AddComponent<BoxCollider>();
        crate->AddComponent<uitest::EventRecorder>(&log);
        GameObject* canvas = MakeCanvas("Canvas");
        MakeButton("Corner", canvas, 0, 0, 100, 100)->gameObject().AddComponent<uitest::EventRecorder>(&log);
        world.Step(1.f / 60);
    }
    ~Pointers3D() override { Camera::SetScreenSize(1280, 720); }

public:
    std::vector<std::string> log;
    PhysicsRaycaster* raycaster = nullptr;
    GameObject* crate = nullptr;
    BoxCollider* box = nullptr;
    const Vector2 kCrate{640, 360};
};

TEST_F(Pointers3D, AnObjectUnderNoWidgetGetsTheEventsOfAWidget) {
    Tap(0, kCrate);
    EXPECT_EQ(log, (std::vector<std::string>{"Crate:enter", "Crate:down", "Crate:initDrag", "Crate:up",
                                             "Crate:click", "Crate:exit"}));
    events->PointerDown(1, kCrate);
    EXPECT_FALSE(events->IsPointerOverUi(1)) << "game input may still take this touch";
    EXPECT_EQ(events->GetPointer(1)->pointerCurrentRaycast.Get(), crate);
    events->PointerUp(1, kCrate);
}

TEST_F(Pointers3D, WidgetsComeFirst) {
    Tap(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Corner:enter", "Corner:down", "Corner:initDrag", "Corner:up",
                                             "Corner:click", "Corner:exit"}));
    events->PointerDown(1, {50, 50});
    EXPECT_TRUE(events->IsPointerOverUi(1));
    events->PointerUp(1, {50, 50});
}

TEST_F(Pointers3D, NothingIsHitWithoutARaycasterBesideTheBoxOrOffTheMask) {
    struct Case {
        const char* what;
        std::function<void(Pointers3D&)> arrange;
    };
    const std::vector<Case> cases = {
        {"no raycaster", [](Pointers3D& t) { t.raycaster->SetEnabled(false); }},
        {"a trigger", [](Pointers3D& t) { t.box->SetTrigger(true); }},
        {"another layer", [](Pointers3D& t) { t.raycaster->eventMask = LayerMask::Bit(4); }},
        {"beyond reach", [](Pointers3D& t) { t.raycaster->maxDistance = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.arrange(*this);
        world.Step(1.f / 60);
        Tap(0, kCrate);
        EXPECT_TRUE(log.empty());
        raycaster->SetEnabled(true);
        box->SetTrigger(false);
        raycaster->eventMask = Physics::kDefaultRaycastLayers;
        raycaster->maxDistance = 200;
    }
    Tap(0, {200, 360});
    EXPECT_TRUE(log.empty()) << "beside the crate";
    world.Step(1.f / 60);
    Tap(0, kCrate);
    EXPECT_FALSE(log.empty()) << "and the crate again once all is back";
}

}  // namespace
