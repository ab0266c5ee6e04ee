/*
 * Checks how LoadingScenesManager moves between the menu and a match. Its calls only request a
 * scene; the change comes with the next frame. The tests therefore compare the active scene and
 * the objects in it before and after a frame, and cover a world with no scene manager, where a
 * request is logged and changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneFixture.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/services/ServicesTestSupport.h"

namespace {

TEST(LoadingScenesManager, WithoutASceneManagerItStaysAndSaysWhy) {
    engine::World world;
    services_test::LogCapture log;
    const std::string before = world.ActiveScene().name();
    LoadingScenesManager::GetInstance().LoadStartScene();
    LoadingScenesManager::GetInstance().ReloadNowScene();
    // Gives a deferred scene change the chance to happen, so the unchanged name really means that
    // none was requested.
    world.Step(1.f / 60);
    EXPECT_EQ(world.ActiveScene().name(), before);
    EXPECT_NE(log.Text().find("LoadStartScene"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("ReloadNowScene"), std::string::npos) << log.Text();
}

// Each scene file holds one object of its own, so looking it up by name shows which scene is
// loaded. LoadingOnces is a bare object in the persistent scene, enough to show that a change
// leaves that scene alone.
class SceneSwitch : public SceneFixture {
protected:
    SceneSwitch() {
        WriteAsset("scenes/Start.json", R"({ "name": "Start", "objects": [ { "name": "Main Menu" } ] })");
        WriteAsset("scenes/Demo 3.json",
                   R"({ "name": "Demo 3", "objects": [ { "name": "GameController" } ] })");
        world.PersistentScene().CreateGameObject("LoadingOnces");
    }
};

// Back to the menu with no loading screen: the menu scene replaces the match at the end of the
// frame, and the run-wide objects stay.
TEST_F(SceneSwitch, LoadStartSceneGoesToTheMenuAtTheEndOfTheFrame) {
    scenes->LoadSceneNow("Demo 3");
    LoadingScenesManager::GetInstance().LoadStartScene();
    EXPECT_EQ(world.ActiveScene().name(), "Demo 3") << "not in the middle of the frame";
    Frames(1);
    EXPECT_EQ(world.ActiveScene().name(), LoadingScenesManager::s_StartScene);
    EXPECT_NE(engine::GameObject::Find("Main Menu"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("GameController"), nullptr);
    EXPECT_NE(engine::GameObject::Find("LoadingOnces"), nullptr);
}

// The same map again, from its file: whatever the match changed is back as it was.
TEST_F(SceneSwitch, ReloadNowSceneLoadsTheCurrentSceneAfresh) {
    scenes->LoadSceneNow("Demo 3");
    engine::GameObject* before = engine::GameObject::Find("GameController");
    ASSERT_NE(before, nullptr);
    // The new name stands for a change made during play. The pointer must not be used after the
    // reload, which destroys the object, so the checks below search by name.
    before->name = "GameController (over)";
    LoadingScenesManager::GetInstance().ReloadNowScene();
    Frames(1);
    EXPECT_EQ(world.ActiveScene().name(), "Demo 3");
    EXPECT_EQ(engine::GameObject::Find("GameController (over)"), nullptr);
    EXPECT_NE(engine::GameObject::Find("GameController"), nullptr);
    EXPECT_NE(engine::GameObject::Find("LoadingOnces"), nullptr);
}

}  // namespace
