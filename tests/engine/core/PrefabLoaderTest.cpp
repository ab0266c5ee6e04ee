/*
 * Checks how PrefabLoader builds objects from JSON templates and scenes, and what it does with
 * content it refuses. Two small components are registered for the purpose, one holding a number
 * and one referring to other objects. The fixture parses a template text and instantiates it into
 * the active scene of its own world. The tests then look at the objects built, at the error text,
 * or at the scene after a refusal, which must be as empty as before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LayerTableScope.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// The target of references in the templates, with one integer field to set or to mistype.
class PrefabTarget : public Component {
public:
    int health = 100;
    void Configure(ConfigReader& c) override { c.Field("health", health); }
};

// Notes in Awake whether its target was already set. That is how the tests tell that references
// are filled in before the hook runs and not after it.
class PrefabAimer : public Component {
public:
    float range = 10;
    PrefabTarget* target = nullptr;
    GameObject* owner = nullptr;
    bool targetSeenInAwake = false;
    void Configure(ConfigReader& c) override {
        c.Field("range", range);
        c.Reference("target", target);
        c.Reference("owner", owner);
    }
    void Awake() override { targetSeenInAwake = target != nullptr; }
};

}  // namespace

// Content finds a component by its registered name, so the "type" texts in the templates must
// match these two. The macros stand at global scope, between two unnamed namespaces.
REGISTER_COMPONENT(PrefabTarget);
REGISTER_COMPONENT(PrefabAimer);

namespace {

class PrefabLoaderTest : public ::testing::Test {
protected:
    // The path is what error messages begin with, so the expected texts below repeat
    // "templates/test/Turret".
    GameObject* Build(const std::string& text) {
        return PrefabLoader::Instantiate(json::parse(text), "templates/test/Turret", world.ActiveScene(),
                                         nullptr, nullptr, nullptr);
    }
    // Lists one tag besides the engine's, so "Enemmy" is refused with this file name in the
    // message. It is declared before the world, so the table is in place when the world is built
    // and still there when it is destroyed.
    LayerTableScope table{json{{"tags", json::array({"Enemy"})}}, "test/layers.json"};
    World world;
};

}  // namespace

// Gun comes before the Dummy it refers to, so its reference can't be filled while the children are
// still being read one after the other. It has to wait until the whole tree exists, and Awake has
// to wait for it.
TEST_F(PrefabLoaderTest, ReferencesBetweenChildrenResolveBeforeAwake) {
    GameObject* root = Build(R"({
        "name": "Turret", "tag": "Enemy", "position": [1, 2, 3],
        "children": [
            { "name": "Gun", "components": [
                { "type": "PrefabAimer", "range": 25.5, "target": "Dummy", "owner": "." } ] },
            { "name": "Dummy", "layer": 8, "components": [ { "type": "PrefabTarget", "health": 40 } ] }
        ]
    })");
    ASSERT_NE(root, nullptr);
    auto* aimer = root->GetComponentInChildren<PrefabAimer>();
    auto* dummy = root->GetComponentInChildren<PrefabTarget>();
    ASSERT_NE(aimer, nullptr);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(aimer->target, dummy);
    // The "." was written on a component of Gun, yet it gives the root of the template and not Gun
    // itself.
    EXPECT_EQ(aimer->owner, root);
    EXPECT_TRUE(aimer->targetSeenInAwake);
    EXPECT_FLOAT_EQ(aimer->range, 25.5f);
    EXPECT_EQ(dummy->health, 40);
    EXPECT_EQ(dummy->gameObject().layer(), 8);
    EXPECT_EQ(root->tag, "Enemy");
    EXPECT_EQ(root->transform().GetPosition(), Vector3(1, 2, 3));
}

TEST_F(PrefabLoaderTest, InactiveChildOfTemplateWakesWhenActivated) {
    GameObject* root = Build(R"({
        "name": "Turret",
        "children": [ { "name": "Spare", "active": false,
                        "components": [ { "type": "PrefabAimer", "target": "Post" } ] },
                      { "name": "Post", "components": [ { "type": "PrefabTarget" } ] } ]
    })");
    // The argument true includes inactive objects; without it, as in the check that follows, the
    // search passes over Spare.
    auto* aimer = root->GetComponentInChildren<PrefabAimer>(true);
    ASSERT_NE(aimer, nullptr);
    EXPECT_EQ(root->GetComponentInChildren<PrefabAimer>(), nullptr);
    EXPECT_FALSE(aimer->targetSeenInAwake);
    world.Step(0.f);
    EXPECT_FALSE(aimer->targetSeenInAwake);
    // A step alone didn't wake the aimer. Its reference was filled in when the template was built,
    // so Awake finds the target however late the object is activated.
    aimer->gameObject().SetActive(true);
    EXPECT_TRUE(aimer->targetSeenInAwake);
}

// Each template is refused, and its message must contain all the listed fragments. The row with
// both a misspelt key and a mistyped component field fixes which comes first: the object's own
// keys are reported before faults inside its components.
TEST_F(PrefabLoaderTest, RefusedContentNamesFileObjectAndWhatIsWrong) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {"unknown component type",
         R"({ "name": "Turret", "children": [ { "name": "Gun", "components": [ { "type": "PrefabAimr" } ] } ] })",
         {"templates/test/Turret: object 'Gun': components[0]: field 'type': unknown component type "
          "'PrefabAimr'"}},
        {"unknown field",
         R"({ "name": "Turret", "components": [ { "type": "PrefabAimer", "rnage": 3 } ] })",
         {"templates/test/Turret: object 'Turret': component PrefabAimer: field 'rnage': unknown field"}},
        {"field of the wrong kind",
         R"({ "name": "Turret", "components": [ { "type": "PrefabTarget", "health": "lots" } ] })",
         {"templates/test/Turret: object 'Turret': component PrefabTarget: field 'health': expected an "
          "integer"}},
        {"reference to no object",
         R"({ "name": "Turret", "components": [ { "type": "PrefabAimer", "target": "Nowhere" } ] })",
         {"templates/test/Turret", "'Turret'", "'target'", "'Nowhere'"}},
        {"reference to an object without the component",
         R"({ "name": "Turret", "children": [ { "name": "Bare" } ],
              "components": [ { "type": "PrefabAimer", "target": "Bare" } ] })",
         {"templates/test/Turret", "'target'", "lacks the referenced component"}},
        {"unknown object key",
         R"({ "name": "Turret", "postion": [0, 0, 0] })",
         {"templates/test/Turret: object 'Turret': field 'postion': unknown field"}},
        {"component without a type",
         R"({ "name": "Turret", "components": [ { "health": 3 } ] })",
         {"templates/test/Turret: object 'Turret': components[0]: field 'type': missing"}},
        {"component fields that are no object",
         R"({ "name": "Turret", "components": [ 3 ] })",
         {"templates/test/Turret: object 'Turret': components[0]: expected an object"}},
        {"children that are no list",
         R"({ "name": "Turret", "children": { "name": "Gun" } })",
         {"templates/test/Turret: object 'Turret': field 'children': expected a list"}},
        {"mistyped transform",
         R"({ "name": "Turret", "scale": [1, 1] })",
         {"templates/test/Turret: object 'Turret': field 'scale': expected [x, y, z]"}},
        {"override without a template",
         R"({ "name": "Turret", "override": { "PrefabTarget": { "health": 3 } } })",
         {"templates/test/Turret: object 'Turret': field 'override': needs a 'template'"}},
        {"misspelt key beside a component fault",
         R"({ "name": "Turret", "componets": [], "components": [ { "type": "PrefabTarget", "health": "lots" } ] })",
         {"templates/test/Turret: object 'Turret': field 'componets': unknown field"}},
        {"tag the layer table does not list",
         R"({ "name": "Turret", "children": [ { "name": "Gun", "tag": "Enemmy" } ] })",
         {"templates/test/Turret: object 'Gun': field 'tag': no tag is named 'Enemmy' in test/layers.json"}},
    };
    for (const Case& c : cases) {
        try {
            Build(c.text);
            // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
            // skip the remaining rows.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            std::string message = e.what();
            for (const std::string& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos)
                    << c.what << ": '" << message << "' lacks " << m;
        }
    }
}

TEST_F(PrefabLoaderTest, WithoutALayerTableAnyTagIsTaken) {
    // Nested inside the fixture's scope: it leaves only the engine's names in force, and the
    // fixture's table returns when the test ends.
    LayerTableScope engineOnly;
    GameObject* root = Build(R"({ "name": "Turret", "tag": "Enemmy" })");
    EXPECT_EQ(root->tag, "Enemmy");
}

// Gun is valid and is listed before the child with the unknown type, so a loader that gave up
// halfway could leave the root and Gun in the scene.
TEST_F(PrefabLoaderTest, RefusedTemplateLeavesNothingBehind) {
    EXPECT_THROW(Build(R"({
        "name": "Turret",
        "children": [ { "name": "Gun", "components": [ { "type": "PrefabTarget" } ] },
                      { "name": "Broken", "components": [ { "type": "NoSuchThing" } ] } ]
    })"),
                 ContentError);
    // Checked before any step: the lookups must not find the remains even while the frame is still
    // open.
    EXPECT_EQ(GameObject::Find("Turret"), nullptr);
    EXPECT_EQ(GameObject::Find("Gun"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<PrefabTarget>(), nullptr);
    // Destroyed objects leave the scene at the end of a frame, so they are counted only after one
    // has passed.
    world.Step(0.f);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}

// Ground is valid by itself but has no PrefabTarget, so the aimer's reference can't be filled. The
// refusal of one object has to take back the whole scene, Ground included.
TEST_F(PrefabLoaderTest, RefusedSceneLeavesNothingBehind) {
    json objects = json::parse(R"([
        { "name": "Ground" },
        { "name": "Turret", "components": [ { "type": "PrefabAimer", "target": "/Ground" } ] }
    ])");
    EXPECT_THROW(PrefabLoader::BuildScene(objects, "scenes/Test", world.ActiveScene()), ContentError);
    world.Step(0.f);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}
