#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/services/ServicesTestSupport.h"

namespace {

TEST(LoadingScenesManager, WithoutASceneManagerItStaysAndSaysWhy) {
    engine::World world;
    services_test::LogCapture log;
    const std::string before = world.ActiveScene().name();
    LoadingScenesManager::GetInstance().LoadStartScene();
    LoadingScenesManager::GetInstance().ReloadNowScene();
    world.Step(1.f / 60);
    EXPECT_EQ(world.ActiveScene().name(), before);
    EXPECT_NE(log.Text().find("LoadStartScene"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("ReloadNowScene"), std::string::npos) << log.Text();
}

}  // namespace
