/*
 * Checks the order in which a component's hooks run, from creation through one frame to
 * destruction. Recorder adds its id and the hook's name to the shared log, and the test empties
 * that log before each phase so that a comparison sees only what the phase added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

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

}  // namespace

TEST(Lifecycle, HooksRunInDocumentedOrderWithinAFrame) {
    g_log.clear();
    World world;
    GameObject* go = world.ActiveScene().CreateGameObject("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_log.clear();
    // Start runs here and not in AddComponent, so fields set between the two are seen by Start but
    // not by Awake.
    world.Step(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    g_log.clear();
    Destroy(go);
    // Destroy only marks the object; nothing is called before the next step.
    EXPECT_TRUE(g_log.empty());
    world.Step(0.001f);
    // Once destroyed it gets no more per-frame hooks; the teardown runs at the end of the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}
