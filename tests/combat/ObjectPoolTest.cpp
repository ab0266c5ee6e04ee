/*
 * Tests the object pool through real template loading: SetUp writes two small templates to a
 * temporary directory and lays it over the assets, and MakePool turns a JSON registry into a pool
 * in the world's active scene. The tests then spawn, recycle and destroy pooled objects and
 * compare the pool's cursor, the parents and the hook counts of PoolProbe. The last test feeds in
 * malformed registries and checks the text of the error. The asset cache and overlays are shared
 * by the process, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combat/ObjectPool.h"
#include "engine/anim/LogCapture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

// Counts the hooks its object goes through, to see when a pooled object starts over.
class PoolProbe : public Component {
public:
    int awakes = 0, enables = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
// Registration lets the Probe template name this class as a component type in its JSON.
REGISTER_COMPONENT(PoolProbe);

namespace {

// The identity rotation; the real part comes first.
const Quaternion kNoTurn(1, 0, 0, 0);

// A headless world whose assets include two small test templates under templates/test/.
class PoolWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("skirmish-pool-" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates/test");
        std::ofstream(dir / "templates/test/Probe.json")
            << R"({ "name": "Probe", "components": [ { "type": "PoolProbe" } ] })";
        std::ofstream(dir / "templates/test/Spark.json") << R"({ "name": "Spark" })";
        // Cleared before the overlay is added, so that nothing cached by an earlier test answers
        // for these paths.
        Resources::ClearCache();
        Resources::AddOverlay(dir);
    }
    void TearDown() override {
        // The overlay and the cache let go of the directory before its files are deleted.
        Resources::ClearOverlays();
        Resources::ClearCache();
        fs::remove_all(dir);
    }

    // Goes through PrefabLoader rather than filling in the component's fields, so a registry is
    // parsed and checked as it would be in a template. A bad one makes this throw ContentError,
    // and "test-pool" is the source name that appears in the message.
    ObjectPool* MakePool(const nlohmann::json& registry) {
        nlohmann::json tmpl = {{"name", "Pool"},
                               {"components", {{{"type", "ObjectPool"}, {"objRegistry", registry}}}}};
        GameObject* root =
            PrefabLoader::Instantiate(tmpl, "test-pool", world.ActiveScene(), nullptr, nullptr, nullptr);
        return root->GetComponent<ObjectPool>();
    }
    // Pool 0 holds the given number of probes and pool 1 has two sparks, so the pool object starts
    // with size + 2 children.
    ObjectPool* ProbePool(int size) {
        return MakePool({{{"prefab", "templates/test/Probe"}, {"poolSize", size}},
                         {{"prefab", "templates/test/Spark"}, {"poolSize", 2}}});
    }
    static PoolProbe* Probe(GameObject* g) { return g->GetComponent<PoolProbe>(); }
    void Frame() { world.Step(1.f / 60); }

    fs::path dir;
    World world;
};

}  // namespace

TEST_F(PoolWorld, MakesEveryObjectUpFrontAsIdleChildrenOfThePool) {
    ObjectPool* pool = ProbePool(3);
    ASSERT_EQ(pool->PoolCount(), 2);
    // Three probes and two sparks.
    EXPECT_EQ(pool->transform().ChildCount(), 5);
    for (const auto& obj : pool->objRegistry[0].pooledObjs) {
        ASSERT_TRUE(obj);
        EXPECT_FALSE(obj->activeSelf());
        EXPECT_EQ(Probe(obj.Get())->awakes, 0) << "nothing of a pooled object runs before its first spawn";
    }
    EXPECT_EQ(pool->objRegistry[0].nextActive, 0);
}

TEST_F(PoolWorld, HandsOutObjectsInTurnAndTakesBackTheOldestWhenAllAreOut) {
    ObjectPool* pool = ProbePool(3);
    std::vector<GameObject*> pooled;
    // The order of creation is kept here to compare each spawn with the object whose turn it is.
    for (const auto& obj : pool->objRegistry[0].pooledObjs) pooled.push_back(obj.Get());
    // Seven spawns over three objects: object 0 goes out at shots 0, 3 and 6, object 1 at 1 and 4,
    // object 2 at 2 and 5. Nothing is recycled, so from shot 3 on each spawn takes back an object
    // that is still out.
    for (int shot = 0; shot < 7; ++shot) {
        const Vector3 at(static_cast<float>(shot), 1, 2);
        GameObject* obj = pool->SpawnPooledObj(0, at, math::Euler(0, 90, 0));
        ASSERT_EQ(obj, pooled[static_cast<size_t>(shot % 3)]) << "spawn " << shot;
        EXPECT_TRUE(obj->activeInHierarchy());
        EXPECT_EQ(obj->transform().GetPosition(), at);
        EXPECT_NEAR(obj->transform().GetEulerAngles().y, 90, 1e-3f);
        EXPECT_EQ(pool->objRegistry[0].nextActive, (shot + 1) % 3);
    }
    // Spawned 3, 2 and 2 times while still out: each time it was switched off and on again.
    EXPECT_EQ(Probe(pooled[0])->enables, 3);
    // One less than the enables, because the first spawn found the object already switched off.
    EXPECT_EQ(Probe(pooled[0])->disables, 2);
    EXPECT_EQ(Probe(pooled[1])->enables, 2);
    EXPECT_EQ(Probe(pooled[0])->awakes, 1);
    EXPECT_EQ(pool->objRegistry[1].nextActive, 0) << "pools keep their own cursor";
}

TEST_F(PoolWorld, RecyclingParentsBackUnderThePoolAndDeactivates) {
    ObjectPool* pool = ProbePool(3);
    GameObject* wall = world.ActiveScene().CreateGameObject("Wall");
    wall->transform().SetPosition({5, 0, 0});
    GameObject* mark = pool->SpawnPooledObj(0, {5, 1, -0.5f}, kNoTurn);
    mark->transform().SetParent(&wall->transform());
    // The mark hangs on the wall, so moving the wall from x = 5 to x = 8 carries it along from (5,
    // 1, -0.5) to (8, 1, -0.5). Recycling then changes the parent but must keep that world
    // position.
    wall->transform().SetPosition({8, 0, 0});
    pool->RecyclePooledObj(0, mark);
    EXPECT_EQ(mark->transform().GetParent(), &pool->transform());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(Probe(mark)->disables, 1);
    EXPECT_EQ(mark->transform().GetPosition(), Vector3(8, 1, -0.5f)) << "it stays where it was";
    EXPECT_EQ(pool->objRegistry[0].nextActive, 1) << "recycling does not move the cursor";
}

TEST_F(PoolWorld, RecyclingLeavesObjectsOfOtherPoolsAlone) {
    ObjectPool* pool = ProbePool(3);
    GameObject* spark = pool->SpawnPooledObj(1, {0, 0, 0}, kNoTurn);
    GameObject* stranger = world.ActiveScene().CreateGameObject("Stranger");
    LogCapture log;
    // The spark is a pooled object, but of pool 1; naming pool 0 must be refused just like the
    // stranger below, with one log line for each.
    pool->RecyclePooledObj(0, spark);
    pool->RecyclePooledObj(0, stranger);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().GetParent(), nullptr);
    EXPECT_EQ(log.Count("is not an object of pool 0"), 2);
}

// A bullet mark left on a crate that was then switched off would stay invisible if it were
// only reactivated where it is.
TEST_F(PoolWorld, ASpawnedObjectComesBackFromWhereverItWasLeft) {
    ObjectPool* pool = ProbePool(1);
    GameObject* crate = world.ActiveScene().CreateGameObject("Crate");
    GameObject* mark = pool->SpawnPooledObj(0, {0, 1, 0}, kNoTurn);
    mark->transform().SetParent(&crate->transform());
    crate->SetActive(false);
    EXPECT_FALSE(mark->activeInHierarchy());
    // With a pool of one, the second spawn has to return the same mark, and it must be moved out
    // from under the inactive crate to become visible.
    EXPECT_EQ(pool->SpawnPooledObj(0, {3, 1, 0}, kNoTurn), mark);
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_EQ(mark->transform().GetParent(), &pool->transform());
    EXPECT_EQ(mark->transform().GetPosition(), Vector3(3, 1, 0));
}

TEST_F(PoolWorld, AnObjectDestroyedWhileOutIsReplacedAtItsTurn) {
    ObjectPool* pool = ProbePool(2);
    // A Ref turns empty once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> first = pool->SpawnPooledObj(0, {0, 0, 0}, kNoTurn);
    Destroy(first.Get());
    Frame();
    ASSERT_FALSE(first);
    // Takes the second object and brings the cursor back round to 0, so the next spawn lands on
    // the slot whose object is gone.
    pool->SpawnPooledObj(0, {0, 0, 0}, kNoTurn);
    GameObject* fresh = pool->SpawnPooledObj(0, {1, 2, 3}, kNoTurn);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(fresh->transform().GetPosition(), Vector3(1, 2, 3));
    // One awake shows a new object that has just started.
    EXPECT_EQ(Probe(fresh)->awakes, 1);
    EXPECT_EQ(pool->transform().ChildCount(), 4) << "two probes and two sparks again";
}

TEST_F(PoolWorld, IndicesOutsideTheListGiveNothing) {
    ObjectPool* pool = ProbePool(2);
    LogCapture log;
    EXPECT_EQ(pool->SpawnPooledObj(-1, {0, 0, 0}, kNoTurn), nullptr);
    // There are two pools, so 2 is the first index past the end.
    EXPECT_EQ(pool->SpawnPooledObj(2, {0, 0, 0}, kNoTurn), nullptr);
    pool->RecyclePooledObj(7, pool->objRegistry[0].pooledObjs[0].Get());
    // Each of the three bad calls logs once, the recycle included.
    EXPECT_EQ(log.Count("there is no pool"), 3);
}

TEST_F(PoolWorld, TheSceneKnowsItsPoolWhileItExists) {
    EXPECT_EQ(ObjectPool::instance, nullptr);
    ObjectPool* pool = ProbePool(1);
    EXPECT_EQ(ObjectPool::instance, pool);
    Destroy(&pool->gameObject());
    // The destruction is carried out by the frame step, after which the static pointer must be
    // null again.
    Frame();
    EXPECT_EQ(ObjectPool::instance, nullptr);
}

TEST_F(PoolWorld, BrokenPoolListsAreRefusedWithTheirReason) {
    struct Case {
        const char* registry;
        const char* reason;
    };
    // Each registry has one mistake: no list at all, a missing or unreadable prefab, a size below
    // 1, an unknown field, or a value of the wrong type. Entries are counted from 0 in the
    // messages, so the mistake in the second entry is reported at objRegistry[1].
    const std::vector<Case> cases = {
        {R"("templates/test/Probe")", "field 'objRegistry': expected a list"},
        {R"([ { "poolSize": 3 } ])", "objRegistry[0]: field 'prefab': missing"},
        {R"([ { "prefab": "templates/test/Probe", "poolSize": 0 } ])",
         "objRegistry[0] \"templates/test/Probe\": field 'poolSize': 0 is less than 1"},
        {R"([ { "prefab": "templates/test/Probe" }, { "prefab": "templates/test/Spark", "size": 4 } ])",
         "objRegistry[1] \"templates/test/Spark\": field 'size': unknown field"},
        {R"([ { "prefab": "templates/test/Missing" } ])",
         "objRegistry[0] \"templates/test/Missing\": field 'prefab': cannot read asset "
         "'templates/test/Missing.json'"},
        {R"([ { "prefab": "templates/test/Probe", "ignorePlayerCollision": "yes" } ])",
         "field 'ignorePlayerCollision': expected true or false"},
        {R"([ { "prefab": "templates/test/Probe", "comment": 4 } ])", "field 'comment': expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registry);
        try {
            MakePool(nlohmann::json::parse(c.registry));
            // Reached only if the registry was accepted without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message has to lead the reader from the source, through the field, to the
            // reason.
            EXPECT_NE(what.find("test-pool"), std::string::npos) << what;
            EXPECT_NE(what.find("objRegistry"), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}
