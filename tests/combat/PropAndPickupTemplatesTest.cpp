/*
 * Loads the prop and pickup templates into a test world and checks how they behave in physics.
 * Props are hit with a ray to see that they are solid and carry the right layer and tag. For each
 * pickup a player capsule is walked into its trigger while a TriggerProbe records who entered.
 * Objects are placed at growing x positions, so that one case does not disturb the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateFixture.h"
#include "combat/GameLayers.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Counts what walks into the trigger it sits next to.
class TriggerProbe : public Component {
public:
    // Tags in order of entry; the size also tells whether something entered more than once.
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().tag); }
};

constexpr int kShotLayers = Physics::kDefaultRaycastLayers;

class PropTemplates : public TemplateWorld {};

}  // namespace

TEST_F(PropTemplates, PropsAreSolidOnTheirLayerWithTheirSurfaceTag) {
    struct Case {
        const char* path;
        int layer;
        const char* tag;
        // Height of the test ray above the ground, chosen for each prop so that it meets the body.
        float height;
    };
    const std::vector<Case> cases = {
        {"templates/props/ExplosiveBarrel", LayerTable::kDefaultLayer, GameLayers::kMetalTag, 0.45f},
        {"templates/props/Crate", LayerTable::kDefaultLayer, LayerTable::kUntagged, 0.5f},
        {"templates/props/BreakableCrate", GameLayers::Get().breakable, LayerTable::kUntagged, 0.4f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Steps of 3 along x leave each ray with only its own prop ahead: it starts at z = -5 and
        // reaches 10 units, passing the prop at z = 0.
        GameObject* prop = Make(c.path, Vector3(x += 3, 0, 0));
        Frames(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, c.height, -5}, {0, 0, 1}, hit, 10, kShotLayers));
        EXPECT_EQ(hit.gameObject, prop) << "a shot stops at the prop";
        EXPECT_EQ(hit.gameObject->layer(), c.layer);
        EXPECT_EQ(hit.gameObject->tag, c.tag);
        EXPECT_FALSE(hit.collider->isTrigger());
        // Loose parts wait switched off until the prop blows up or breaks.
        for (Rigidbody* body : prop->GetComponentsInChildren<Rigidbody>(true))
            EXPECT_FALSE(body->gameObject().activeInHierarchy()) << body->gameObject().name;
    }
}

// The player walks into each pickup: its trigger hears him. Shots pass through it.
TEST_F(PropTemplates, PickupsAreTriggersThePlayerWalksIntoAndShotsIgnore) {
    const std::vector<std::string> pickups = {
        "templates/pickups/AmmoPickup", "templates/pickups/HealthPickup", "templates/pickups/GrenadePickup",
        "templates/pickups/WeaponPickup"};
    float x = 0;
    for (const std::string& path : pickups) {
        SCOPED_TRACE(path);
        x += 5;
        GameObject* pickup = Make(path, Vector3(x, 0, 0));
        EXPECT_EQ(pickup->tag, GameLayers::kUsableTag);
        auto* trigger = pickup->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        auto* probe = pickup->AddComponent<TriggerProbe>();

        GameObject* body = world.ActiveScene().CreateGameObject("Walker");
        body->tag = GameLayers::kPlayerTag;
        body->SetLayer(GameLayers::Get().player);
        body->transform().SetPosition({x, 0, -2});
        auto* capsule = body->AddComponent<CharacterController>();
        // A capsule 1.8 high with its centre at 0.9 stands with its feet at y = 0.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        Frames(1);
        // At z = -2 the walker must still be outside, otherwise the entry below would prove
        // nothing about walking in.
        EXPECT_TRUE(probe->entered.empty());
        // Up to 40 steps of 0.05 cover the 2 units from z = -2 to the pickup's origin; the loop
        // ends at the first entry, so a trigger that hears nothing fails the check below instead
        // of looping on.
        for (int i = 0; i < 40 && probe->entered.empty(); ++i) {
            capsule->Move({0, 0, 0.05f});
            Frames(1);
        }
        ASSERT_EQ(probe->entered.size(), 1u) << "walked to z=" << body->transform().GetPosition().z;
        EXPECT_EQ(probe->entered[0], GameLayers::kPlayerTag);

        RaycastHit hit;
        const bool blocked = Physics::Raycast({x, 0.2f, 4}, {0, 0, -1}, hit, 2, kShotLayers);
        EXPECT_FALSE(blocked) << "a shot hit " << (blocked ? hit.gameObject->name : "");
        // The walker leaves before the next pickup is made, and the frame completes its
        // destruction.
        Destroy(body);
        Frames(1);
    }
}
