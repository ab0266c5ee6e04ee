#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/GamesServices.h"
#include "engine/sdk/GamesServicesCloud.h"
#include "engine/storage/SettingsStore.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveCloudProfile.h"
#include "profile/ArchiveData.h"
#include "profile/GamePlayData.h"
#include "profile/ProfileTestSupport.h"

namespace {

using engine::GamesServices;
using Mode = engine::GamesServicesSettings::Mode;

// One device: its own data folder and store, the facade in a world, the service over `cloud`.
class Device {
public:
    explicit Device(const std::filesystem::path& cloud, Mode mode = Mode::Ok) : cloud_(cloud), mode_(mode) {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        store_ = engine::SettingsStore::Open(data_.path / "profile.db");
        Use();
    }
    // The run starts again on this device: a new service connection and a fresh facade.
    void Use() {
        engine::SettingsStore::SetCurrent(store_.get());
        games = nullptr;
        world_ = std::make_unique<engine::World>();
        GamesServices::Instance().Reset(
            {.mode = mode_, .cloudDir = cloud_, .signInSeconds = 0, .answerSeconds = 0});
        games = world_->ActiveScene().CreateGameObject("Games")->AddComponent<GamesServicesManager>();
        games->SetProfile(std::make_unique<ArchiveCloudProfile>());
    }
    // Signs in as the main menu does, with the cloud load as the completion, and lets every answer
    // arrive.
    void SignInAndLoad() {
        games->Authenticate([g = games] { g->LoadFromCloud(); }, true);
        Settle();
    }
    static void Settle() { GamesServices::Instance().DeliverAll(); }
    ArchiveData& profile() { return ArchiveData::GetInstance(); }

    GamesServicesManager* games = nullptr;

private:
    profile_test::TempDir data_;
    std::filesystem::path cloud_;
    Mode mode_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
};

TEST(GamesServicesManager, DisplayNamesFollowTheNameRules) {
    struct Case {
        std::string given, stored;
    };
    const Case cases[] = {
        {"", "Player"},
        {"A", "A   "},
        {"Al", "Al   "},
        {"Bob", "Bob"},
        {"123456789012345678901234", "123456789012345678901234"},
        {"123456789012345678901234567890", "123456789012345678901234"},
        {"\xe5\xb0\x8f\xe6\x98\x8e", "\xe5\xb0\x8f\xe6\x98\x8e   "},  // two Chinese characters count 2
    };
    profile_test::TempDir cloud;
    Device device(cloud.path);
    profile_test::EventLog events;
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.given + "'");
        const int version = device.profile().GetLocalSavedVersion();
        events.entries.clear();
        device.games->UpdateDisplayName(c.given, false);
        EXPECT_EQ(device.profile().GetSelfName(), c.stored);
        EXPECT_EQ(device.profile().GetLocalSavedVersion(), version + 1) << "a rename must reach the cloud";
        EXPECT_EQ(events.entries, std::vector<std::string>{"self info"});
    }
}

TEST(GamesServicesManager, SignInFollowsTheDeviceAndIsAskedOnce) {
    struct Case {
        const char* what;
        Mode mode;
        bool online;
        bool checkServiceSupported;
        bool signedIn;
        bool warned;
    };
    const Case cases[] = {
        {"working service", Mode::Ok, true, true, true, false},
        {"unsupported, device test", Mode::Unsupported, true, true, false, false},
        {"unsupported, no test", Mode::Unsupported, true, false, false, true},
        {"offline, device test", Mode::Ok, false, true, false, false},
        {"offline, no test", Mode::Ok, false, false, false, true},
        {"refused", Mode::Fail, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile_test::TempDir cloud;
        engine::Device::SetNetworkReachable(c.online);
        Device device(cloud.path, c.mode);
        profile_test::LogCapture log;
        int called = 0;
        device.games->Authenticate([&] { ++called; }, c.checkServiceSupported);
        const bool asked = device.games->Authenticating();
        // A second call while the first runs is ignored.
        device.games->Authenticate([&] { ++called; }, c.checkServiceSupported);
        if (asked) {
            EXPECT_NE(log.Text().find("Ignoring repeated call to Authenticate()."), std::string::npos);
        }
        Device::Settle();
        EXPECT_FALSE(device.games->Authenticating());
        EXPECT_EQ(device.games->Authenticated(), c.signedIn);
        EXPECT_EQ(called, c.signedIn ? 1 : 0);
        EXPECT_EQ(log.Text().find("sign-in failed") != std::string::npos, c.warned);
        engine::Device::SetNetworkReachable(true);
    }
}

TEST(GamesServicesManager, SignedOutNothingReachesTheService) {
    profile_test::TempDir cloud;
    Device device(cloud.path);
    device.games->ReportTotalHighKill(40);
    device.games->ReportTotalHighHeadShot(12);
    device.games->SaveToCloud();
    device.games->LoadFromCloud();
    device.games->ShowNativeLeaderboardUI();
    EXPECT_EQ(GamesServices::Instance().PendingAnswers(), 0);
    EXPECT_TRUE(GamesServices::Instance().LeaderboardScreen().empty());
    EXPECT_FALSE(std::filesystem::exists(cloud.path / "leaderboards"));
    EXPECT_FALSE(std::filesystem::exists(cloud.path / "saves"));
}

// The first sign-in on a device with an empty cloud uploads the profile and marks the device as
// having saved.
TEST(GamesServicesManager, FirstSignInUploadsTheDevicesProfile) {
    profile_test::TempDir cloud;
    Device device(cloud.path);
    device.profile().SetPlayerMoney(777);
    device.SignInAndLoad();
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(GamesServicesManager::kSavedPlayerDataKey, 0), 1);
    EXPECT_EQ(device.profile().GetSelfName(), GamesServices::Instance().LocalUser().userName)
        << "the profile takes the account's name";
    engine::GamesServicesCloud folder(cloud.path);
    auto copy = folder.MostRecentCopy(GamesServicesManager::kDefaultSaveName);
    ASSERT_TRUE(copy);
    const CloudRecord record = CloudRecord::Parse(copy->data);
    EXPECT_EQ(record.playerMoney, 777);
    EXPECT_EQ(record.savedDataVersion, device.profile().GetLocalSavedVersion());
    EXPECT_EQ(copy->description.rfind("Saved Game at ", 0), 0u) << copy->description;
}

// Two data folders sharing one cloud folder are two devices of one account: a profile built on
// the first reaches the second when it signs in, and then whichever side is newer wins, both ways.
TEST(GamesServicesManager, TwoDataFoldersShareOneCloudProfile) {
    profile_test::TempDir cloud;
    Device phone(cloud.path);
    phone.SignInAndLoad();
    phone.profile().UseMoney(-2500);  // earned
    phone.profile().SetKillNum(31);
    phone.games->SaveToCloud();
    Device::Settle();

    Device tablet(cloud.path);
    ASSERT_EQ(tablet.profile().GetPlayerMoney(), 0);
    tablet.SignInAndLoad();
    EXPECT_EQ(tablet.profile().GetPlayerMoney(), 2500);
    EXPECT_EQ(tablet.profile().GetKillNum(), 31);

    // The tablet plays on and uploads: its record is newer, so the phone takes it at its next run.
    tablet.profile().UseMoney(400);  // spent
    tablet.profile().SetHeadshotNum(9);
    tablet.games->SaveToCloud();
    Device::Settle();
    const int tabletVersion = tablet.profile().GetLocalSavedVersion();

    phone.Use();
    phone.SignInAndLoad();
    EXPECT_EQ(phone.profile().GetPlayerMoney(), 2100);
    EXPECT_EQ(phone.profile().GetHeadshotNum(), 9);
    EXPECT_GE(phone.profile().GetLocalSavedVersion(), tabletVersion);

    // Now the phone is the newer side offline for a while; at its next sign-in it uploads, and the
    // tablet's older profile gives way.
    for (int i = 0; i < 5; ++i) phone.profile().UseMoney(-100);
    phone.Use();
    phone.SignInAndLoad();
    tablet.Use();
    tablet.SignInAndLoad();
    EXPECT_EQ(tablet.profile().GetPlayerMoney(), 2600);
    EXPECT_EQ(tablet.profile().GetLocalSavedVersion(), [&] {
        engine::GamesServicesCloud folder(cloud.path);
        return CloudRecord::Parse(folder.MostRecentCopy("Autosaved")->data).savedDataVersion;
    }());
}

}  // namespace
