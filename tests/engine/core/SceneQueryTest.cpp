/*
 * Tests how objects and components are looked up by name, path, tag and type, and what survives a
 * change of scene. The fixture builds one small hierarchy that mixes active, inactive and
 * indirectly inactive objects, and the tests query it. Several tests destroy something and query
 * again without stepping, so look-ups must leave out destroyed items at once and not only when the
 * frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Weapon : public Component {};
class Rifle : public Weapon {};
class Health : public Component {
public:
    // Lets a test tell whether the object was updated exactly once in a step.
    int updates = 0;
    int destroyed = 0;
    void Update() override { ++updates; }
};

// player
//   camera
//     rifle (Rifle)
//   holster (inactive)
//     pistol (Weapon)
// crate (tag Loot)
// barrel (tag Loot, inactive)
class SceneQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& s = world.ActiveScene();
        player = s.CreateGameObject("player");
        player->tag = "Player";
        player->AddComponent<Health>();
        camera = s.CreateGameObject("camera", &player->transform());
        rifle = s.CreateGameObject("rifle", &camera->transform());
        rifle->AddComponent<Rifle>();
        holster = s.CreateGameObject("holster", &player->transform());
        pistol = s.CreateGameObject("pistol", &holster->transform());
        pistol->AddComponent<Weapon>();
        // Only the holster is switched off: the pistol keeps its own active flag and is inactive
        // solely through its parent.
        holster->SetActive(false);
        crate = s.CreateGameObject("crate");
        crate->tag = "Loot";
        barrel = s.CreateGameObject("barrel");
        barrel->tag = "Loot";
        barrel->SetActive(false);
    }
    World world;
    // Plain pointers to objects the scene creates; the fixture never deletes them, and they must
    // not be followed once their object is gone.
    GameObject *player, *camera, *rifle, *holster, *pistol, *crate, *barrel;
};

}  // namespace

TEST_F(SceneQueryTest, FindByNameAndPathSeesOnlyActiveObjects) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A bare name matches at any depth, but each step of a path must be a direct child:
    // "player/rifle" fails because the camera lies between.
    const std::vector<Case> cases = {
        {"player", player},         {"rifle", rifle},          {"player/camera/rifle", rifle},
        {"/player/camera", camera}, {"pistol", nullptr},       {"player/holster/pistol", nullptr},
        {"barrel", nullptr},        {"player/rifle", nullptr}, {"nobody", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
    // A scene's own look-up by path does not care about activity.
    EXPECT_EQ(world.ActiveScene().Find("player/holster/pistol"), pistol);
}

TEST_F(SceneQueryTest, FindByTagSkipsInactiveAndDestroyedObjects) {
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Loot"), (std::vector<GameObject*>{crate}));
    barrel->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Loot"), (std::vector<GameObject*>{crate, barrel}));
    Destroy(crate);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Loot"), (std::vector<GameObject*>{barrel}));
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST_F(SceneQueryTest, ComponentLookUpsOnSelfParentsAndChildren) {
    EXPECT_EQ(player->GetComponent<Weapon>(), nullptr);
    EXPECT_EQ(rifle->GetComponent<Weapon>(), rifle->GetComponent<Rifle>());  // a subclass counts
    EXPECT_EQ(player->GetComponentInChildren<Weapon>(), rifle->GetComponent<Weapon>());
    EXPECT_EQ(player->GetComponentsInChildren<Weapon>().size(), 1u);
    // Passing true also counts inactive objects, which adds the pistol to the rifle.
    EXPECT_EQ(player->GetComponentsInChildren<Weapon>(true).size(), 2u);
    EXPECT_EQ(holster->GetComponentInChildren<Weapon>(), nullptr);
    EXPECT_EQ(holster->GetComponentInChildren<Weapon>(true), pistol->GetComponent<Weapon>());
    EXPECT_EQ(rifle->GetComponentInParent<Health>(), player->GetComponent<Health>());
    // The search through parents begins with the object itself.
    EXPECT_EQ(rifle->GetComponentInParent<Rifle>(), rifle->GetComponent<Rifle>());
    EXPECT_EQ(camera->GetComponentInParent<Weapon>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Weapon>(), rifle->GetComponent<Weapon>());
    EXPECT_EQ(GameObject::FindObjectsOfType<Weapon>().size(), 1u);

    // Destroying the component leaves its object alive, so only the look-ups by type change.
    Destroy(rifle->GetComponent<Rifle>());
    EXPECT_EQ(player->GetComponentInChildren<Weapon>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Weapon>(), nullptr);
}

TEST_F(SceneQueryTest, ObjectKeptAcrossSceneChangeGoesOnAndOthersAreDestroyed) {
    // A Ref can be asked whether its target still lives, which the raw crate pointer cannot once
    // the scene is replaced.
    Ref<GameObject> keptCamera(camera);
    Ref<GameObject> lostCrate(crate);
    // Marking a child keeps its whole hierarchy.
    DontDestroyOnLoad(camera);
    // The root moves to the persistent scene immediately, before any step.
    EXPECT_EQ(&player->scene(), &world.PersistentScene());
    EXPECT_EQ(&rifle->scene(), &world.PersistentScene());
    // A step of zero length still runs Update, so updates can be counted without time passing.
    world.Step(0.f);
    auto* health = player->GetComponent<Health>();
    int before = health->updates;

    world.ReplaceActiveScene("Next");
    EXPECT_EQ(world.ActiveScene().name(), "Next");
    EXPECT_FALSE(lostCrate);
    EXPECT_TRUE(keptCamera);
    EXPECT_EQ(GameObject::Find("player/camera/rifle"), rifle);
    EXPECT_EQ(GameObject::Find("crate"), nullptr);
    world.ActiveScene().CreateGameObject("newcomer");
    world.Step(0.f);
    // Exactly one more update: the kept object is neither dropped from the update loop nor entered
    // in it twice.
    EXPECT_EQ(health->updates, before + 1);
    EXPECT_NE(GameObject::Find("newcomer"), nullptr);
}
