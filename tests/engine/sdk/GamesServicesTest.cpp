/*
 * Drives the games services against a temporary cloud folder and checks sign-in, leaderboards and
 * saved games. A request queues its answer, so a test makes its calls, runs DeliverAll, and only
 * then looks at what the callbacks stored in its local variables. Three of the tests share the
 * process-wide instance through SignedIn, which points it at the test's own folder; the sign-in
 * test builds a separate object for each case. Network reachability and the resource root are
 * global state that the tests set before using the services.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/GamesServices.h"
#include "engine/sdk/GamesServicesCloud.h"
#include "profile/ProfileTestSupport.h"

namespace {

using engine::GamesServices;
using engine::GamesServicesSettings;
using Mode = GamesServicesSettings::Mode;

// Signs the shared instance in to the given folder. The settings go in first because Authenticate
// depends on the mode and folder they carry, and DeliverAll then runs the queued sign-in answer,
// so callers get a service that is already signed in.
GamesServices& SignedIn(const std::filesystem::path& cloud) {
    GamesServices& s = GamesServices::Instance();
    s.SetSettings({.mode = Mode::Ok, .cloudDir = cloud});
    s.Configure({.savedGames = true, .seedTable = "content/LeaderboardSeed.json"});
    s.Authenticate({});
    s.DeliverAll();
    return s;
}

// A sign-in is answered later, never inside the call, and how it ends depends on the device,
// the network and the account at the time of the answer.
TEST(GamesServices, SignInIsAnsweredLaterAsTheDeviceAllows) {
    struct Case {
        const char* what;
        Mode mode;
        bool online;
        bool cloud;
        const char* error;  // empty: signed in
    };
    const Case cases[] = {
        {"a working service", Mode::Ok, true, true, ""},
        {"no service on this device", Mode::Unsupported, true, true, GamesServices::kErrorUnsupported},
        {"the account refuses", Mode::Fail, true, true, GamesServices::kErrorRefused},
        {"no network", Mode::Ok, false, true, GamesServices::kErrorNoNetwork},
        {"no cloud folder", Mode::Ok, true, false, GamesServices::kErrorNoCloud},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile_test::TempDir dir;
        engine::Device::SetNetworkReachable(c.online);
        // An empty path means that there is no cloud folder.
        GamesServices services({.mode = c.mode, .cloudDir = c.cloud ? dir.path : std::filesystem::path()});
        int answers = 0;
        // Starts as neither an error nor the empty string that success writes, so a case expecting
        // success cannot pass on a callback that never ran.
        std::string error = "none";
        services.Authenticate([&](bool ok, const std::string& e) {
            ++answers;
            error = ok ? "" : e;
        });
        EXPECT_EQ(answers, 0) << "answered inside the call";
        EXPECT_EQ(services.PendingAnswers(), 1);
        services.DeliverAll();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(error, c.error);
        // The user id is filled exactly when the sign-in succeeded, so both checks follow from
        // whether the expected error is empty.
        EXPECT_EQ(services.IsAuthenticated(), std::string(c.error).empty());
        EXPECT_EQ(services.LocalUser().id.empty(), !std::string(c.error).empty());
        // Reachability belongs to the whole process. The checks above do not leave the loop when
        // they fail, so this line still runs and the offline case cannot spill into the next one.
        engine::Device::SetNetworkReachable(true);
    }
}

// Both devices of one cloud folder are the same account.
TEST(GamesServices, EveryDeviceOfACloudFolderIsOneAccount) {
    profile_test::TempDir cloud;
    std::string first;
    {
        GamesServices& s = SignedIn(cloud.path);
        // Copied now because signing out clears the local user.
        first = s.LocalUser().id;
        s.SignOut();
        EXPECT_TRUE(s.LocalUser().id.empty());
    }
    // A separate object plays the second device. It shares nothing with the first but the folder,
    // so an equal id has to come from there.
    GamesServices other({.mode = Mode::Ok, .cloudDir = cloud.path});
    other.Authenticate({});
    other.DeliverAll();
    EXPECT_EQ(other.LocalUser().id, first);
}

// The boards hold the seeded players and every posted score, best first; a lower score does not
// replace a player's best, and posting while signed out is refused.
TEST(GamesServices, BoardsListSeededPlayersAndPostedScoresBestFirst) {
    // Set before SignedIn, whose Configure call names the seed table by a relative path.
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    profile_test::TempDir cloud;
    GamesServices& s = SignedIn(cloud.path);
    const std::string board = "CgkI7sKmrtoEEAIQAQ";
    std::vector<GamesServices::Score> before;
    // A count of -1 gives ten rows or more here, while the later call with 5 gets exactly five.
    // The ASSERT inside the callback leaves only the callback; a failed load leaves the list
    // empty, and the size check below then ends the test before front() is used.
    s.LoadScores(board, -1, [&](bool ok, std::vector<GamesServices::Score> scores) {
        ASSERT_TRUE(ok);
        before = scores;
    });
    s.DeliverAll();
    ASSERT_GE(before.size(), 10u);
    for (size_t i = 1; i < before.size(); ++i) EXPECT_GE(before[i - 1].value, before[i].value);

    // One above the current best, so the local player must lead alone: with a best of 500 the
    // posted score is 501.
    const long long top = before.front().value + 1;
    bool posted = false;
    s.ReportScore(board, top, [&](bool ok) { posted = ok; });
    // Posted after the higher score, so a board that kept the latest value instead of the best
    // would show 3.
    s.ReportScore(board, 3, {});
    s.DeliverAll();
    EXPECT_TRUE(posted);
    std::vector<GamesServices::Score> after;
    s.LoadScores(board, 5, [&](bool, std::vector<GamesServices::Score> scores) { after = scores; });
    std::vector<GamesServices::UserProfile> users;
    // Of three ids asked for, two come back, and the local user stays first as in the request.
    s.LoadUsers({s.LocalUser().id, before.front().userId, "nobody"},
                [&](std::vector<GamesServices::UserProfile> u) { users = u; });
    s.DeliverAll();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.front().userId, s.LocalUser().id);
    EXPECT_EQ(after.front().value, top);
    ASSERT_EQ(users.size(), 2u) << "unknown ids are left out";
    EXPECT_EQ(users[0].userName, s.LocalUser().userName);

    s.SignOut();
    bool refused = true;
    s.ReportScore(board, top + 100, [&](bool ok) { refused = !ok; });
    s.DeliverAll();
    EXPECT_TRUE(refused);
}

// Two devices write their own copies of the saved game; opening it reads the most recent one,
// whoever wrote it, and a broken copy fails the read without being overwritten.
TEST(GamesServices, SavedGameKeepsTheMostRecentCopy) {
    profile_test::TempDir cloud;
    engine::GamesServicesCloud folder(cloud.path);
    EXPECT_FALSE(folder.MostRecentCopy("Autosaved"));
    // The phone writes, then the tablet, then the phone again. B has to win after the second write
    // and C after the third, so the choice follows the order of writing and not the device name.
    folder.Commit("Autosaved", "phone", "first", "A");
    folder.Commit("Autosaved", "tablet", "second", "B");
    EXPECT_EQ(folder.MostRecentCopy("Autosaved")->data, "B");
    folder.Commit("Autosaved", "phone", "third", "C");
    EXPECT_EQ(folder.MostRecentCopy("Autosaved")->data, "C");

    GamesServices& s = SignedIn(cloud.path);
    std::string read;
    // Reading before opening fails, and the reason arrives in the argument that otherwise carries
    // the data.
    s.ReadSavedGame("Autosaved", [&](bool ok, const std::string& d) { read = ok ? d : "failed: " + d; });
    s.DeliverAll();
    EXPECT_EQ(read, std::string("failed: ") + GamesServices::kErrorNotOpen);
    // Opening and reading are queued together, in this order, and one DeliverAll answers both.
    s.OpenSavedGame("Autosaved", {});
    s.ReadSavedGame("Autosaved", [&](bool ok, const std::string& d) { read = ok ? d : "failed"; });
    s.DeliverAll();
    EXPECT_EQ(read, "C");

    // The phone wrote last, so this breaks the very copy that the next read picks. The temporary
    // stream closes at the end of the statement, which puts the text on disk before the read.
    std::ofstream(cloud.path / "saves" / "Autosaved" / "phone.json") << "{not json";
    s.ReadSavedGame("Autosaved", [&](bool ok, const std::string& d) { read = ok ? d : "failed"; });
    s.DeliverAll();
    EXPECT_EQ(read, "failed");
    // The unreadable copy is kept under a new name beside the saved game.
    EXPECT_TRUE(std::filesystem::exists(cloud.path / "saves" / "Autosaved" / "phone.json.bad"));
}

}  // namespace
