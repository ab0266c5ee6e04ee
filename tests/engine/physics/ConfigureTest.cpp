/*
 * Checks that colliders, bodies and character controllers created by type name take their settings
 * from JSON. Configured::Add makes a component from the registry, runs its Configure on a
 * ConfigReader and then attaches it to the object. Two tests compare the resulting values and
 * raycasts with the JSON; the third feeds in broken fields and reads the ContentError text. The
 * keys left over from the latest Add stay in the fixture, so a test has to look at them before it
 * adds something else.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"

using namespace engine;

namespace {

class Configured : public PhysicsFixture {
protected:
    // Creates `type` from the registry and configures it from `fields`, as the template loader does.
    Component* Add(GameObject* g, const std::string& type, const nlohmann::json& fields) {
        std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(type);
        if (!c) throw std::runtime_error("not registered: " + type);
        // These names end up in the error text: the refusal test looks for both "test.json" and
        // the component type in what().
        ConfigReader reader(fields, "test.json", g->name, type);
        // Runs while the component is still owned here and on no object. A ContentError thrown
        // from it skips AddComponent, and the unique_ptr frees the component.
        c->Configure(reader);
        unused = reader.UnusedKeys();
        return g->AddComponent(std::move(c));
    }
    std::vector<std::string> unused;
};

TEST_F(Configured, MapMeshFromBoxesAndTriangles) {
    GameObject* map = Object("map", {0, 0, 0});
    auto fields = nlohmann::json::parse(R"({
        "vertices": [[-5, 0, 10], [5, 0, 10], [0, 5, 10]],
        "triangles": [0, 1, 2],
        "boxes": [{"center": [0, 1, 4], "size": [2, 2, 0.5]},
                  {"center": [6, 1, 0], "size": [0.5, 2, 4], "rotation": [0, 90, 0]}]
    })");
    auto* mesh = dynamic_cast<MeshCollider*>(Add(map, "MeshCollider", fields));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(unused.empty());
    // One listed triangle plus two boxes of 6 faces with 2 triangles each: 1 + 2 * 12 = 25.
    EXPECT_EQ(mesh->triangleCount(), 1u + 24u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    // The first box is 0.5 deep around z = 4, so its near face is at 3.75, ahead of the triangle
    // at z = 10.
    EXPECT_NEAR(hit.distance, 3.75f, 1e-3f);
    // At y = 3 the ray clears the box, whose top is at y = 2, and meets the triangle, which is
    // still 4 wide at that height.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.f, 1e-3f);
    // Turned a quarter, the second box is 4 wide along X: its near face is at x = 4.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
}

TEST_F(Configured, BodyAndShapesTakeTheirFields) {
    GameObject* g = Object("barrel", {0, 5, 0});
    auto* cap = dynamic_cast<CapsuleCollider*>(Add(
        g, "CapsuleCollider", {{"radius", 0.3}, {"height", 1.2}, {"direction", 2}, {"center", {0, 0.5, 0}}}));
    auto* rb = dynamic_cast<Rigidbody*>(
        Add(g, "Rigidbody", {{"mass", 20}, {"useGravity", false}, {"drag", 0.5}, {"constraints", 112}}));
    ASSERT_NE(cap, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 20.f);
    // The 112 in the JSON is the numeric value of FreezeRotation; the field takes a number, not
    // names.
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(cap->direction(), 2);
    RaycastHit hit;
    // Lying along Z: 1.2 long from z = -0.6 to 0.6, at y = 5.5.
    ASSERT_TRUE(Physics::Raycast({0, 5.5f, -5}, {0, 0, 1}, hit));
    // From z = -5 to the near end at -0.6 is 4.4. A capsule left upright would show its 0.3 radius
    // instead and give 4.7.
    EXPECT_NEAR(hit.distance, 4.4f, 1e-3f);
    auto* trigger =
        dynamic_cast<SphereCollider*>(Add(g, "SphereCollider", {{"isTrigger", true}, {"radius", 2}}));
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // The capsule was added before the body and this sphere after it, so a collider finds its body
    // when it arrives later too.
    EXPECT_EQ(trigger->attachedRigidbody(), rb);
    auto* cc = dynamic_cast<CharacterController*>(
        Add(Object("bot", {10, 0, 0}), "CharacterController", {{"stepOffset", 0.5}, {"slopeLimit", 50}}));
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.5f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 50.f);
}

// One configuration that has to be refused; mentions is a part of the expected message, not all of
// it.
struct BrokenCase {
    const char* type;
    const char* fields;
    const char* mentions;
};

TEST_F(Configured, BrokenFieldsAreRefusedWithTheirName) {
    const std::vector<BrokenCase> cases = {
        {"BoxCollider", R"({"size": [1, 0, 1]})", "'size'"},
        {"BoxCollider", R"({"size": [1, 1]})", "'size'"},
        {"SphereCollider", R"({"radius": -1})", "'radius'"},
        {"CapsuleCollider", R"({"direction": 3})", "'direction'"},
        {"Rigidbody", R"({"mass": 0})", "'mass'"},
        {"Rigidbody", R"({"constraints": 1})", "'constraints'"},
        {"MeshCollider", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "multiple of 3"},
        {"MeshCollider", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 7]})", "names no vertex"},
        {"MeshCollider", R"({"boxes": [{"centre": [0, 0, 0]}]})",
         "component MeshCollider: boxes[0]: field 'centre': unknown field"},
        {"MeshCollider", R"({"boxes": [{"size": [1, -1, 1]}]})", "boxes[0]: field 'size': must be positive"},
        {"MeshCollider", R"({"boxes": [{}, {"size": [1, 1]}]})",
         "boxes[1]: field 'size': expected [x, y, z]"},
        {"CharacterController", R"({"skinWidth": -0.1})", "'skinWidth'"},
    };
    for (const auto& c : cases) {
        GameObject* g = Object("broken", {0, 0, 0});
        // Only a ContentError counts as a refusal. If Add returns, ADD_FAILURE reports the case
        // and the loop goes on; an exception of another type leaves the loop and fails the whole
        // test.
        try {
            Add(g, c.type, nlohmann::json::parse(c.fields));
            ADD_FAILURE() << c.type << " accepted " << c.fields;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("test.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.type), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
        Destroy(g);
    }
    // Destroy is deferred to the end of a frame, so this one flushes the objects and shows that
    // the world still steps after the refusals.
    Frames(1);
}

}  // namespace
