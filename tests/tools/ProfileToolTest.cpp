/*
 * Runs the profile command line tool in-process against temporary data folders and checks its exit
 * code, its output and what it leaves in the profile. A test fills a profile through WithProfile,
 * lets that store close, runs the tool on the same folder, then opens the profile again to
 * compare. The record text from PeekUploadString serves as a snapshot, so two equal texts show
 * that the recorded part of a profile did not change. Most tests call RunProfileTool directly
 * through Tool; the one about empty options goes through RunContext and ProfileMode, where the
 * words of the command line are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ArchiveData.h"
#include "profile/GamePlayData.h"
#include "profile/ProfileTestSupport.h"
#include "tools/ProfileMode.h"
#include "tools/ProfileTool.h"
#include "tools/RunContext.h"

namespace {

using profile_test::TempDir;

// Exit codes expected here: 0 for success, 1 when a well-formed command is refused or fails, 2 for
// a wrong command line.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::vector<std::string>& args, const std::filesystem::path& dataDir) {
    std::ostringstream out, err;
    const int code = RunProfileTool(args, dataDir.string(), out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps the bytes as written, so an exported file can be compared exactly with the
// record text. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the tool reads it. An existing file is replaced, which lets the cases of a loop share
    // one name.
    std::ofstream(path, std::ios::binary) << text;
}

// Opens the profile of a data folder the way the game would, for the body of `fn`.
template <class F>
void WithProfile(const std::filesystem::path& dataDir, F fn) {
    auto store = engine::SettingsStore::Open(dataDir / "profile.db");
    engine::SettingsStore::SetCurrent(store.get());
    fn(*store);
    // Cleared while the store still exists, so the current pointer does not outlive it. The store
    // then closes on return, before the tool opens the same file.
    engine::SettingsStore::SetCurrent(nullptr);
}

void FillProfile(engine::SettingsStore& store) {
    ArchiveData& a = ArchiveData::GetInstance();
    // Version 6 makes the next upload version 7, the number the export test looks for.
    a.SetLocalSavedVersion(6);
    store.SetString("weapon", "1400030000000000");
    store.SetString("character", "100110000");
    a.SetPlayerMoney(9000);
    a.SetPlayerTickets(12);
    a.SetMapLevel("TeamMode", 4);
    a.SetMapLevel("NormalMap2", 8);
    a.SetKillNum(77);
    a.SetHeadshotNum(9);
    a.SetGrenadeNum(0);
    a.SetRewardTimes(2);
    // The accent, quotes and backslashes have to survive being written to JSON and read back.
    a.SetSelfName("Zé \"Sniper\" \\ Silva");
    a.SetSelfHeadSpriteIndex(4);
}

class ProfileTool : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS); }
    // Two data folders, so that a record can move from one profile to another, and a third for the
    // record files themselves. The fixture makes no store current; each test opens one through
    // WithProfile when needed.
    TempDir home, otherHome, files;
};

TEST_F(ProfileTool, ExportPrintsTheNextUploadAndImportIntoAnotherFolderReproducesTheProfile) {
    std::string expected;
    WithProfile(home.path, [&](engine::SettingsStore& store) {
        FillProfile(store);
        // Builds the record that would be uploaded next, with the version raised by one, but
        // leaves the stored version at 6.
        expected = GamePlayData::PeekUploadString();
    });
    const auto file = files.path / "profile.txt";
    const ToolRun exported = Tool({"export", file.string()}, home.path);
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_NE(ReadFile(file).find("\"SavedDataVersion\":7, "), std::string::npos);
    WithProfile(home.path, [](engine::SettingsStore&) {
        EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 6) << "export leaves the version";
    });

    // Without a file name the record goes to standard output with a line end added; the file
    // written above has none.
    const ToolRun printed = Tool({"export"}, home.path);
    EXPECT_EQ(printed.out, expected + "\n");

    const ToolRun imported = Tool({"import", file.string()}, otherHome.path);
    ASSERT_EQ(imported.code, 0) << imported.err;
    WithProfile(otherHome.path, [&](engine::SettingsStore& store) {
        // Import stores the version found in the record, so the other folder is now at 7.
        // Rebuilding its record with that number must give the exported text again, character for
        // character.
        EXPECT_EQ(GamePlayData::CurrentRecord(7).ToText(), expected);
        EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 7);
        EXPECT_EQ(store.GetString("weapon", ""), "1400030000000000");
        EXPECT_EQ(ArchiveData::GetInstance().GetSelfName(), "Zé \"Sniper\" \\ Silva");
    });
}

TEST_F(ProfileTool, ImportRefusesAMalformedRecordAndLeavesTheProfileUntouched) {
    std::string before;
    WithProfile(home.path, [&](engine::SettingsStore& store) {
        FillProfile(store);
        before = GamePlayData::PeekUploadString();
    });
    struct Case {
        const char* what;
        std::string text;
    };
    std::string noKills = before;
    // The piece "KillNum":77, is 13 characters long with its quotes and comma. Removing exactly
    // that leaves valid JSON, so the refusal comes from the missing member and not from broken
    // syntax. If the record were laid out differently, find would return npos and erase would
    // throw.
    noKills.erase(noKills.find("\"KillNum\":77,"), 13);
    const std::vector<Case> cases = {
        {"a required member missing", noKills},
        {"not JSON", "profile of Ann"},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        const auto file = files.path / "bad.txt";
        WriteFile(file, c.text);
        const ToolRun run = Tool({"import", file.string()}, home.path);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_NE(run.err.find("not a profile record"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("not changed"), std::string::npos) << c.what;
        // Compared after every case, since a later refusal could not show which earlier import had
        // changed something.
        WithProfile(home.path, [&](engine::SettingsStore&) {
            EXPECT_EQ(GamePlayData::PeekUploadString(), before) << c.what;
        });
    }
    // A file that cannot be read gets its own message, apart from the one for a file with bad
    // content.
    const ToolRun missing = Tool({"import", (files.path / "absent.txt").string()}, home.path);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST_F(ProfileTool, ImportRestoresEvenOverANewerLocalProfile) {
    const auto file = files.path / "old.txt";
    // This folder starts with an empty store, so its record carries version 1, lower than the 6
    // that FillProfile puts in the home folder.
    WithProfile(otherHome.path, [&](engine::SettingsStore&) {
        ArchiveData::GetInstance().SetPlayerMoney(1);
        WriteFile(file, GamePlayData::PeekUploadString());
    });
    WithProfile(home.path, [](engine::SettingsStore& store) { FillProfile(store); });
    const ToolRun run = Tool({"import", file.string()}, home.path);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("local version was 6"), std::string::npos) << run.out;
    WithProfile(home.path, [](engine::SettingsStore&) {
        // Money and version both come from the older record: import replaces the profile without
        // asking which version is higher, and the output names the local version it replaced.
        EXPECT_EQ(ArchiveData::GetInstance().GetPlayerMoney(), 1);
        EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 1);
    });
}

TEST_F(ProfileTool, ShowListsEveryKeyAndTheOwnershipWithoutChangingAnything) {
    std::string before;
    WithProfile(home.path, [&](engine::SettingsStore& store) {
        FillProfile(store);
        // Stored under the key Custom7Scale, made of the button number and the property name,
        // which the output has to contain.
        ArchiveData::GetInstance().SetCustomButtonSize(7, "Scale", 1.5f);
        before = GamePlayData::PeekUploadString();
    });
    const ToolRun run = Tool({"show"}, home.path);
    ASSERT_EQ(run.code, 0) << run.err;
    // Each text is searched for on its own in the whole output, so the order of the lines is free.
    // A key with no stored value is listed with its default and a note, as in "0.6  (not set)".
    for (const char* expected : {"PlayerMoney",
                                 "9000",
                                 "PlayerTickets",
                                 "KillNum",
                                 "77",
                                 "HeadshotNum",
                                 "TeamMode",
                                 "SoloMode",
                                 "NormalMap6",
                                 "IsCostMapss_level8",
                                 "FirstWeapon",
                                 "4  (not set)",
                                 "TryWeaponString",
                                 "VostrikGrenadeNum",
                                 "VostrikHealthNum",
                                 "1  (not set)",
                                 "Sensivity",
                                 "0.6  (not set)",
                                 "IsMusicOn",
                                 "BloodColor",
                                 "HasCustomButtonSize",
                                 "Custom7Scale",
                                 "1.5",
                                 "SelfName",
                                 "Sniper",
                                 "SelfHeadIndex",
                                 "FirstPlayGame",
                                 "isRated",
                                 "FreeLuckDrawDay",
                                 "FreeWatchMovieTimes",
                                 "RewardTimes",
                                 "TeamTimeLimit",
                                 "TeamWinsReward",
                                 "SavedDataVersion",
                                 "AK47",
                                 "owned, level 4",
                                 "Raider"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    WithProfile(home.path, [&](engine::SettingsStore& store) {
        EXPECT_EQ(GamePlayData::PeekUploadString(), before);
        EXPECT_EQ(store.GetString("weapon", ""), "1400030000000000");
    });
}

// The game holds its data folder while it runs; an import beside it would be written over.
TEST_F(ProfileTool, AFolderInUseByAnotherProgramIsRefusedAndLeftAlone) {
    WithProfile(home.path, FillProfile);
    // A dash as the file name sends the record to standard output, like leaving the name out.
    const ToolRun exported = Tool({"export", "-"}, home.path);
    // The record just exported holds 9000. Setting 1 afterwards makes an import that went through
    // in spite of the lock visible in the check below.
    WithProfile(home.path, [](engine::SettingsStore& store) { store.SetInt("PlayerMoney", 1); });
    WriteFile(files.path / "record.json", exported.out);
    std::string problem;
    // Plays the part of the running game by holding the folder's lock inside this process. Both
    // commands must be refused, so even show, which changes nothing, has to get the lock first.
    std::optional<engine::DataFolderLock> game = engine::DataFolderLock::Take(home.path, problem);
    ASSERT_TRUE(game) << problem;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import", (files.path / "record.json").string()}, {"show"}}) {
        const ToolRun run = Tool(args, home.path);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_NE(run.err.find("in use by another Skirmish program"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << args[0];
    }
    WithProfile(home.path,
                [](engine::SettingsStore& store) { EXPECT_EQ(store.GetInt("PlayerMoney", 0), 1); });
    // Releases the lock. The same import now succeeds, which shows that the lock was the reason
    // for the refusal and not the record.
    game.reset();
    EXPECT_EQ(Tool({"import", (files.path / "record.json").string()}, home.path).code, 0);
}

TEST_F(ProfileTool, AProfileThatIsALinkIsNotOpened) {
    WithProfile(otherHome.path, FillProfile);
    // The folder is real and just the database file in it is a link. Its target is a complete
    // profile, so show would have something to print if the link were followed.
    std::filesystem::create_symlink(otherHome.path / "profile.db", home.path / "profile.db");
    const ToolRun run = Tool({"show"}, home.path);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("left where it is"), std::string::npos) << run.err;
}

TEST_F(ProfileTool, AnEmptyFolderOptionIsRefusedInsteadOfMeaningThePlayersOwnProfile) {
    // Covers an empty value as a separate word, an empty value after the equals sign, the same for
    // the assets option, and an option with no word after it.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"profile", "show", "--data-dir", ""},
                                               {"--data-dir=", "profile", "show"},
                                               {"profile", "show", "--assets", ""},
                                               {"profile", "show", "--data-dir"}}) {
        std::vector<std::string> argv = {"skirmish"};
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> pointers;
        // Collected after argv is complete, because adding strings can move the earlier ones and
        // leave their pointers dangling. Both vectors outlive run, which is built from these
        // pointers.
        for (std::string& a : argv) pointers.push_back(a.data());
        RunContext run(static_cast<int>(pointers.size()), pointers.data());
        // The command is recognised even when an option stands before the word profile, as in the
        // second case.
        ASSERT_TRUE(ProfileMode::Asked(run.options()));
        // ProfileMode::Run takes no output streams, so its message has to be caught from the
        // standard error of the process.
        testing::internal::CaptureStderr();
        const int code = ProfileMode::Run(run);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << words.size();
        EXPECT_NE(err.find("needs a"), std::string::npos) << err;
    }
}

TEST_F(ProfileTool, UnknownCommandsPrintTheUsage) {
    // Besides no command and an unknown one, these are known commands with the wrong number of
    // words: import needs a file, show takes nothing more, and export takes at most one name.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"delete"}, {"import"}, {"show", "extra"}, {"export", "a", "b"}}) {
        const ToolRun run = Tool(args, home.path);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("usage: skirmish profile"), std::string::npos);
    }
}

}  // namespace
