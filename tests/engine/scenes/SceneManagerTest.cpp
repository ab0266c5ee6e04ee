/*
 * Exercises the scene manager's ways of loading a scene: at once, at the end of the frame, by
 * reload, and in the background over several frames. The tests write small JSON scenes into a
 * private asset folder, step the world frame by frame, and look at which objects can be found,
 * which scene is active and whose settings apply. Budget, quota and observer hooks make the pace
 * of background loads predictable. The later tests feed in content that must be refused and check
 * that the error names the fault and that the scene already loaded stays in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "match/MapInfo.h"

using namespace engine;

namespace {

// A scene of `roots` empty roots named "Crate 0".. plus a sun, in the given colour of sky.
std::string SceneText(const std::string& name, int roots, const std::string& sky = "[0.1, 0.2, 0.3]") {
    // The sun comes first, so each crate can be appended with a leading comma and zero crates
    // still gives a valid list. With 2 roots the scene holds Sun, Crate 0 and Crate 1. Name and
    // sky are pasted in unescaped, so sky has to be a JSON array already.
    std::string objects = R"({ "name": "Sun", "components": [ { "type": "Light" } ] })";
    for (int i = 0; i < roots; ++i) objects += R"(, { "name": "Crate )" + std::to_string(i) + R"(" })";
    return R"({ "name": ")" + name + R"(", "settings": { "skyColor": )" + sky + R"( }, "objects": [ )" +
           objects + " ] }";
}

// Gives each test two scenes that are easy to tell apart: "Crate 39" exists in Arena alone, and
// the red of the sky is 0.9 in Menu but 0.1 in Arena.
class SceneManagerTest : public SceneFixture {
protected:
    SceneManagerTest() {
        WriteAsset("scenes/Menu.json", SceneText("Menu", 2, "[0.9, 0.8, 0.7]"));
        WriteAsset("scenes/Arena.json", SceneText("Arena", 40));
    }
};

}  // namespace

TEST_F(SceneManagerTest, LoadingNowReplacesTheSceneAndAppliesItsSettings) {
    scenes->LoadSceneNow("Menu");
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
    EXPECT_NE(GameObject::Find("Crate 1"), nullptr);
    EXPECT_NE(Light::Main(), nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::Current().skyColor.r, 0.9f);

    scenes->LoadSceneNow("Arena");
    EXPECT_EQ(scenes->GetActiveScene().name(), "Arena");
    EXPECT_NE(GameObject::Find("Crate 39"), nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::Current().skyColor.r, 0.1f) << "the old scene's settings left with it";
    // The list comes back in alphabetical order, although Menu was written first.
    EXPECT_EQ(SceneManager::SceneNames(), (std::vector<std::string>{"Arena", "Menu"}));
}

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    scenes->LoadSceneNow("Menu");
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, when a
    // raw pointer would dangle.
    Ref<GameObject> crate = GameObject::Find("Crate 0");
    scenes->LoadScene("Arena");
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu") << "nothing changes before the frame ends";
    EXPECT_TRUE(crate);
    Frames(1);
    EXPECT_EQ(scenes->GetActiveScene().name(), "Arena");
    EXPECT_FALSE(crate) << "the old scene's objects are gone";
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    scenes->LoadSceneNow("Menu");
    scenes->buildBudgetMs = 0;  // one root a frame, so the load spans frames
    auto op = scenes->LoadSceneAsync("Arena");
    // Set before the first frame is stepped, so the load cannot activate before the hold is in
    // place.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.f);

    std::vector<float> seen;
    // Arena has 41 roots, the sun and 40 crates. At one a frame, 60 frames are enough to build
    // them all and then show the load waiting.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        seen.push_back(op->progress());
        ASSERT_FALSE(op->isDone());
        ASSERT_EQ(scenes->GetActiveScene().name(), "Menu");
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "progress never goes back";
    // seen[10] is read after the eleventh frame, with 30 of the 41 roots still to build.
    EXPECT_LT(seen[10], 0.9f) << "a root a frame: still building after ten frames";
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_EQ(GameObject::Find("Crate 39"), nullptr) << "held objects are not in any loaded scene";
    EXPECT_EQ(Light::Main()->gameObject().scene().name(), "Menu") << "nor woken";

    // Further frames change nothing: the hold ends when activation is allowed, not after some
    // time.
    Frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());

    op->allowSceneActivation = true;
    // Everything is built already, so a single frame is enough to switch scenes, apply the
    // settings and finish the operation.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(scenes->GetActiveScene().name(), "Arena");
    EXPECT_NE(GameObject::Find("Crate 39"), nullptr);
    ASSERT_NE(Light::Main(), nullptr);
    EXPECT_EQ(Light::Main()->gameObject().scene().name(), "Arena");
    EXPECT_FLOAT_EQ(RenderSettings::Current().skyColor.r, 0.1f);
}

// A replay paces a load as its recording did, whatever the wall clock allows this time.
TEST_F(SceneManagerTest, AQuotaPacesABackgroundLoadFrameByFrameAsTheObserverHeardIt) {
    scenes->LoadSceneNow("Menu");
    // Runs one background load of Arena to its end, returning the progress after each frame and
    // filling `heard` with the number of roots built each time the observer is called.
    auto load = [&](std::vector<std::size_t>& heard) {
        std::vector<float> progress;
        scenes->buildObserver = [&](std::size_t made) { heard.push_back(made); };
        auto op = scenes->LoadSceneAsync("Arena");
        // The cap turns a load that never finishes into a failed expectation instead of a hang.
        for (int frames = 0; !op->isDone() && frames < 200; ++frames) {
            Frames(1);
            progress.push_back(op->progress());
        }
        // The observer holds a reference to the caller's vector, so it is taken off before loads
        // outside this helper can write to it.
        scenes->buildObserver = nullptr;
        EXPECT_EQ(scenes->GetActiveScene().name(), "Arena");
        return progress;
    };
    scenes->buildBudgetMs = 0;  // one root a frame
    std::vector<std::size_t> recorded;
    const std::vector<float> recordedProgress = load(recorded);
    ASSERT_EQ(recorded.size(), 41u) << "the sun and forty crates, one a frame";
    for (std::size_t made : recorded) EXPECT_EQ(made, 1u);

    // Goes back to Menu so that the second load starts from the same scene as the recorded one.
    scenes->LoadSceneNow("Menu");
    scenes->buildBudgetMs = 10000;  // the clock alone would build it all in one frame
    std::size_t frame = 0;
    // Hands out the recorded counts one per call, and 0 once they run out. The quota has to win
    // over the generous time budget, or the load would finish in fewer frames than the recording.
    scenes->buildQuota = [&] { return frame < recorded.size() ? recorded[frame++] : 0; };
    std::vector<std::size_t> replayed;
    // Exact comparison of floats works here because equal root counts per frame must lead to equal
    // progress values. The vectors also have to match in length, so the number of frames is
    // checked too.
    EXPECT_EQ(load(replayed), recordedProgress);
    EXPECT_EQ(replayed, recorded);

    // A quota of nothing still builds a root, so a load always ends.
    scenes->LoadSceneNow("Menu");
    // Also replaces the previous quota, whose index has run through the recording by now.
    scenes->buildQuota = [] { return std::size_t{0}; };
    std::vector<std::size_t> none;
    load(none);
    EXPECT_EQ(none.size(), 41u);
    scenes->buildQuota = nullptr;
}

// Both loads are requested before any frame runs. The second must still be unfinished when the
// first one has activated, so Arena becomes active before Menu replaces it.
TEST_F(SceneManagerTest, BackgroundLoadsRunOneAfterTheOther) {
    auto first = scenes->LoadSceneAsync("Arena");
    auto second = scenes->LoadSceneAsync("Menu");
    // Shared by both loops, so the limit of 200 in the second covers the frames of both loads
    // together.
    int frames = 0;
    while (!first->isDone() && frames < 100) Frames(1), ++frames;
    ASSERT_TRUE(first->isDone());
    EXPECT_EQ(scenes->GetActiveScene().name(), "Arena");
    EXPECT_FALSE(second->isDone());
    while (!second->isDone() && frames < 200) Frames(1), ++frames;
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
}

TEST_F(SceneManagerTest, ARootMayReferToOneBuiltInALaterFrame) {
    WriteAsset("scenes/Ref.json", R"({ "name": "Ref", "objects": [
        { "name": "Map Info", "components": [ { "type": "MapInfo", "kind": "deathmatch",
          "teamSpawnPoints": ["Late/A", "Late/B"], "soloSpawnPoints": "Late" } ] },
        { "name": "Filler 1" }, { "name": "Filler 2" }, { "name": "Filler 3" },
        { "name": "Late", "children": [ { "name": "A" }, { "name": "B" } ] } ] })");
    // One root a frame puts "Map Info" several frames ahead of "Late", which it refers to. The
    // paths can therefore be resolved only after the later roots exist.
    scenes->buildBudgetMs = 0;
    auto op = scenes->LoadSceneAsync("Ref");
    for (int i = 0; i < 20 && !op->isDone(); ++i) Frames(1);
    ASSERT_TRUE(op->isDone());
    MapInfo* info = MapInfo::Current();
    ASSERT_NE(info, nullptr);
    // The two forms of reference differ: a list names each object by its path, while the plain
    // string "Late" stands for the children of that object, here A and B.
    ASSERT_EQ(info->teamSpawnPoints.size(), 2u);
    EXPECT_EQ(info->teamSpawnPoints[1]->gameObject().name, "B");
    EXPECT_EQ(info->soloSpawnPoints.size(), 2u);
}

TEST_F(SceneManagerTest, ReloadKeepsPersistentObjectsAndRebuildsTheRest) {
    scenes->LoadSceneNow("Menu");
    GameObject* keeper = world.ActiveScene().CreateGameObject("Keeper");
    // The keeper is created inside Menu and would go with it on the reload; this call is what
    // takes it out of the scene's fate.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    Ref<GameObject> oldCrate = GameObject::Find("Crate 0");

    scenes->ReloadActiveScene();
    // A reload waits for the end of the frame, as LoadScene does.
    Frames(1);
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
    EXPECT_TRUE(keep) << "persistent objects are carried across";
    // Compares addresses: the same object survives, not a copy rebuilt under the same name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_FALSE(oldCrate);
    GameObject* newCrate = GameObject::Find("Crate 0");
    ASSERT_NE(newCrate, nullptr);
    EXPECT_NE(newCrate, oldCrate.Get());

    auto op = scenes->LoadSceneAsync("Arena");
    for (int i = 0; i < 100 && !op->isDone(); ++i) Frames(1);
    EXPECT_TRUE(keep) << "also through a background load";
}

// A run that has no use for some roots leaves them out of every scene it loads, however it
// loads them; the rest of the scene is whole, and a later run of loads may ask for them again.
TEST_F(SceneManagerTest, LeftOutRootsAreBuiltByNoKindOfLoadUntilAskedForAgain) {
    WriteAsset("templates/Panel.json", R"({ "name": "Panel", "children": [ { "name": "Button" } ] })");
    WriteAsset("scenes/Parts.json", R"({ "name": "Parts", "objects": [
        { "name": "Crate 0" },
        { "name": "Screen", "children": [ { "name": "Inner" } ] },
        { "template": "templates/Panel" },
        { "template": "templates/Panel", "name": "Kept Panel" },
        { "name": "Crate 1" } ] })");
    // Checks a fixed list of paths in a fixed order, so one vector comparison shows both what is
    // missing and what should not be there.
    auto built = [] {
        std::vector<std::string> names;
        for (const char* name : {"Crate 0", "Screen", "Screen/Inner", "Panel", "Panel/Button", "Kept Panel",
                                 "Kept Panel/Button", "Crate 1"})
            if (GameObject::Find(name)) names.push_back(name);
        return names;
    };
    // "Screen/Inner" and "Panel/Button" disappear with their roots. "Kept Panel" uses the same
    // template but has a name of its own, and it is that final name which is matched, so it stays
    // whole.
    const std::vector<std::string> without = {"Crate 0", "Kept Panel", "Kept Panel/Button", "Crate 1"};
    scenes->leftOutRoots = {"Screen", "Panel"};

    scenes->LoadSceneNow("Parts");
    EXPECT_EQ(built(), without) << "at once; a template instance goes by its template's root name";
    scenes->ReloadActiveScene();
    Frames(1);
    EXPECT_EQ(built(), without) << "reloaded";
    // Menu has no panels, and loading it in between clears the objects of the previous load, so
    // each check sees what its own kind of load built.
    scenes->LoadSceneNow("Menu");
    scenes->LoadScene("Parts");
    Frames(1);
    EXPECT_EQ(built(), without) << "at the end of the frame";
    scenes->LoadSceneNow("Menu");
    scenes->buildBudgetMs = 0;
    auto op = scenes->LoadSceneAsync("Parts");
    for (int i = 0; i < 20 && !op->isDone(); ++i) Frames(1);
    ASSERT_TRUE(op->isDone());
    // Progress still reaches 1 with two roots left out, so skipped roots do not hold the count
    // back.
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(built(), without) << "in the background";

    scenes->leftOutRoots.clear();
    scenes->LoadSceneNow("Parts");
    EXPECT_EQ(built().size(), 8u) << "asked for again";
}

// What refers into a root that may be left out cannot find it: such content is refused as any
// other path that leads nowhere, naming the path.
TEST_F(SceneManagerTest, AReferenceIntoALeftOutRootIsRefused) {
    WriteAsset("scenes/Ref.json", R"({ "name": "Ref", "objects": [
        { "name": "Map Info", "components": [ { "type": "MapInfo", "soloSpawnPoints": ["Spawns/A"] } ] },
        { "name": "Spawns", "children": [ { "name": "A" } ] } ] })");
    // The path "Spawns/A" is valid in the file; leaving its root out is what makes the reference
    // lead nowhere.
    scenes->leftOutRoots = {"Spawns"};
    // If the load succeeds, FAIL records the failure and returns from the test, so the handler
    // below sees just the loader's own error.
    try {
        scenes->LoadSceneNow("Ref");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no object at path 'Spawns/A'"), std::string::npos) << e.what();
    }
}

namespace {

// One faulty scene and the error it must cause. The label becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct BrokenScene {
    const char* label;
    const char* file;  // written as scenes/Broken.json unless empty
    const char* load;  // the name asked for
    // Looked for anywhere within the error text, so a row may give just the part that matters, as
    // "NotJson" does with the file name.
    const char* message;
};

// Each row has a single fault in otherwise plain content, so the expected message can be traced to
// that fault. The messages follow the path down to it: file, then object, then component, then
// field.
const BrokenScene kBroken[] = {
    {"NoSuchScene", "", "Nowhere", "scenes/Nowhere.json: there is no scene named 'Nowhere'"},
    {"NotJson", R"({ "name": "Broken", )", "Broken", "scenes/Broken.json"},
    {"NotAnObject", "[1, 2]", "Broken", "scenes/Broken.json: expected an object"},
    {"UnknownKey", R"({ "name": "Broken", "objects": [], "lights": 3 })", "Broken",
     "scenes/Broken.json: field 'lights': unknown field"},
    {"NameOfAnotherFile", R"({ "name": "Demo 1", "objects": [] })", "Broken",
     "scenes/Broken.json: field 'name': the scene is named 'Demo 1' but its file says 'Broken'"},
    {"NoObjects", R"({ "name": "Broken" })", "Broken", "scenes/Broken.json: field 'objects': missing"},
    {"ObjectsNotAList", R"({ "name": "Broken", "objects": {} })", "Broken",
     "scenes/Broken.json: field 'objects': expected a list"},
    {"SettingsTypo", R"({ "name": "Broken", "settings": { "fogg": true }, "objects": [] })", "Broken",
     "scenes/Broken.json: settings: field 'fogg': unknown field"},
    {"UnknownComponent",
     R"({ "name": "Broken", "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })",
     "Broken", "scenes/Broken.json: object 'X': components[0]: field 'type': unknown component type 'Nope'"},
    {"ObjectTypo", R"({ "name": "Broken", "objects": [ { "name": "X", "postion": [0, 0, 0] } ] })", "Broken",
     "scenes/Broken.json: object 'X': field 'postion': unknown field"},
    {"LayerOutOfRange", R"({ "name": "Broken", "objects": [ { "name": "X", "layer": 32 } ] })", "Broken",
     "scenes/Broken.json: object 'X': field 'layer': 32 is outside 0..31"},
    {"DanglingReference",
     R"({ "name": "Broken", "objects": [ { "name": "M", "components": [ { "type": "MapInfo", "soloSpawnPoints": ["Gone"] } ] } ] })",
     "Broken", "no object at path 'Gone'"},
};

class BrokenSceneTest : public SceneFixture, public ::testing::WithParamInterface<BrokenScene> {};

}  // namespace

// Runs each fault through both kinds of load. The immediate load must throw from the call itself;
// the background load of a broken file throws out of a later frame instead.
TEST_P(BrokenSceneTest, IsRefusedNamingTheFileAndLeavesTheSceneAsItWas) {
    const BrokenScene& c = GetParam();
    WriteAsset("scenes/Menu.json", SceneText("Menu", 1));
    // Tests the first character: an empty text writes no file, which is how the row for a missing
    // scene gets its fault.
    if (*c.file) WriteAsset("scenes/Broken.json", c.file);
    scenes->LoadSceneNow("Menu");
    try {
        scenes->LoadSceneNow(c.load);
        FAIL() << "loaded a broken scene";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
    EXPECT_NE(GameObject::Find("Crate 0"), nullptr);
    Frames(1);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 3u) << "nothing of the broken file was left behind";

    // A scene that does not exist is refused by the async call itself, so there is no operation to
    // step and the test ends here.
    if (std::string(c.load) == "Nowhere") {
        EXPECT_THROW(scenes->LoadSceneAsync(c.load), ContentError);
        return;
    }
    // For the other rows the call returns normally, as the content's fault comes to light only
    // while frames are stepped.
    auto op = scenes->LoadSceneAsync(c.load);
    bool threw = false;
    // Stops at the first error; the limit of ten frames makes a load that never reports its fault
    // fail the check below.
    for (int i = 0; i < 10 && !threw; ++i) {
        try {
            Frames(1);
        } catch (const ContentError& e) {
            threw = true;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(op->isDone()) << "a failed load ends";
    EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
    // Had the failed load stayed in the queue, stepping on would throw the same error again.
    EXPECT_NO_THROW(Frames(2)) << "and is not retried";
}

// The label is copied into a std::string, the type GoogleTest expects from a name generator.
INSTANTIATE_TEST_SUITE_P(Scenes, BrokenSceneTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.label); });
