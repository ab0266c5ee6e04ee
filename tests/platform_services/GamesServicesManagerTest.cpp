#include <gtest/gtest.h>

#include <string>

#include "engine/app/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/services/ServicesTestSupport.h"
#include "platform_services/GamesServicesManager.h"

namespace {

// This device has no games service: a sign-in asked with the device test is skipped quietly,
// one asked without it fails with a warning, and the completion runs in neither case.
TEST(GamesServicesManager, WithoutAGamesServiceNobodySignsIn) {
    struct Case {
        bool checkServiceSupported;
        bool online;
        bool warned;
    };
    for (const Case& c : {Case{true, true, false}, Case{true, false, false}, Case{false, true, true},
                          Case{false, false, true}}) {
        SCOPED_TRACE(std::to_string(c.checkServiceSupported) + " online " + std::to_string(c.online));
        services_test::LogCapture log;
        engine::Device::SetNetworkReachable(c.online);
        engine::World world;
        auto* games = world.ActiveScene().CreateGameObject("Games")->AddComponent<GamesServicesManager>();
        EXPECT_FALSE(games->IsServiceSupported());
        bool called = false;
        games->Authenticate([&] { called = true; }, c.checkServiceSupported);
        games->LoadFromCloud();
        EXPECT_FALSE(called);
        EXPECT_FALSE(games->Authenticated());
        EXPECT_FALSE(games->Authenticating());
        EXPECT_EQ(log.Text().find("sign-in failed") != std::string::npos, c.warned);
        engine::Device::SetNetworkReachable(true);
    }
}

}  // namespace
