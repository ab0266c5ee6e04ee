#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateFixture.h"
#include "engine/anim/LogCapture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "frontend/services/ServicesTestSupport.h"

using namespace engine;

namespace {

std::vector<std::string> AllTemplates() {
    std::vector<std::string> out;
    for (std::string p : Resources::List("templates", ".json", true))
        out.push_back(p.substr(0, p.size() - 5));
    return out;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(std::string("templates/").size());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Some templates read the profile when they wake (the menu stage's models hold the selected weapon).
class EveryTemplate : public TemplateWorld, public ::testing::WithParamInterface<std::string> {
protected:
    services_test::FreshProfile profile;
};

}  // namespace

// Each file under assets/templates builds, wakes and runs a second of frames without a single
// warning or error in the log (an unknown field or a missing clip would stop it outright).
TEST_P(EveryTemplate, LoadsAndRunsWithoutComplaint) {
    LogCapture log;
    GameObject* root = nullptr;
    ASSERT_NO_THROW(root = Make(GetParam(), Vector3(0, 0, 5)));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->name.empty());
    Frames(60);
    for (const std::string& line : log.Lines()) {
        EXPECT_NE(line.rfind("warning", 0), 0u) << line;
        EXPECT_NE(line.rfind("error", 0), 0u) << line;
    }
    EXPECT_TRUE(root->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Assets, EveryTemplate, ::testing::ValuesIn(AllTemplates()), TestName);

TEST(TemplateFolder, HoldsEveryKindTheMatchesUse) {
    const std::vector<std::string> all = AllTemplates();
    auto has = [&](const std::string& path) { return std::find(all.begin(), all.end(), path) != all.end(); };
    for (const char* path :
         {"templates/player/Player", "templates/player/MatchPlayer", "templates/props/ExplosiveBarrel",
          "templates/props/Crate", "templates/props/BreakableCrate", "templates/pickups/AmmoPickup",
          "templates/pickups/HealthPickup", "templates/pickups/GrenadePickup",
          "templates/pickups/WeaponPickup", "templates/pickups/RandomPickupSpawner",
          "templates/zombies/Zombie_Exploding", "templates/pools/ObjectPool",
          "templates/services/AudioManager"})
        EXPECT_TRUE(has(path)) << path;
}
