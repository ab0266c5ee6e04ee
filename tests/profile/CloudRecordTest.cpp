/*
 * Tests how a player's profile is written as a cloud record and restored from one. The upload
 * tests fill a temporary profile and compare the text and the local version with fixed values. The
 * merge tests pass a record to DealCloudData, where a newer record is restored, an older one asks
 * for an upload, an equal one changes nothing and a malformed one is rejected. The archive is a
 * singleton, so a test that touches it first creates a TempProfile and then fills it. Most merge
 * tests edit the text of NewerRecord by search and replace, so its exact spacing matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/CloudRecord.h"
#include "profile/GamePlayData.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"

namespace {

using profile_test::EventLog;
using profile_test::LogCapture;
using profile_test::TempProfile;
using Result = GamePlayData::CloudDataResult;

ArchiveData& Archive() {
    return ArchiveData::GetInstance();
}

// Writes the values that kKnownRecord spells out, so the two must be changed together. The local
// version is 4 because an upload writes the next one, 5. The weapon and character strings go
// straight into the store under their keys, and the rest goes through the archive's setters.
void FillKnownProfile(engine::SettingsStore& store) {
    ArchiveData& a = Archive();
    a.SetLocalSavedVersion(4);
    store.SetString("weapon", "1130200000000000");
    store.SetString("character", "1001000000");
    a.SetPlayerMoney(12345);
    a.SetMapLevel("TeamMode", 3);
    a.SetMapLevel("SoloMode", 0);
    const int missions[] = {5, 2, 0, 0, 0, 0, 1};
    for (int i = 0; i < 7; ++i) a.SetMapLevel(ArchiveData::NormalMapKey(i), missions[i]);
    a.SetHeadshotNum(12);
    a.SetKillNum(80);
    a.SetGrenadeNum(3);
    a.SetHealthNum(2);
    a.SetRewardTimes(4);
    a.SetSelfName("Ann");
    a.SetSelfHeadSpriteIndex(2);
    a.SetPlayerTickets(7);
}

// Compared as a whole string, so member order and even the uneven spaces are part of the expected
// format. Character is written as bare digits without quotation marks.
const char* const kKnownRecord =
    R"({"SavedDataVersion":5, "Weapon":"1130200000000000","Character":1001000000,"PlayerMoney":12345, )"
    R"("PlayerMapLevel":"3,0","NormalMapLevel":"5,2,0,0,0,0,1", "HeadshotNum":12,"KillNum":80,"Grenade":3,)"
    R"("Health":2,"WatchVideoTimes":4,"DisplayName":"Ann","HeadID":2,"Tickets":7})";

// A valid record of version 9 that differs from the known profile in every member.
std::string NewerRecord() {
    // The token 0110 has a leading zero, which standard JSON does not allow for a number, so the
    // reader has to take it as a run of digits. PlayerMapLevel holds the team level and then the
    // solo level.
    return R"({"SavedDataVersion":9, "Weapon":"1234","Character":0110,"PlayerMoney":500, "PlayerMapLevel":"7,2",)"
           R"("NormalMapLevel":"20,19,3,0,0,0,0", "HeadshotNum":40,"KillNum":300,"Grenade":9,"Health":8,)"
           R"("WatchVideoTimes":11,"DisplayName":"Bo","HeadID":5,"Tickets":30})";
}

// Everything a restore may change, as one text.
std::string Snapshot() {
    // Uses the peek because GetUploadString would raise the local version and so change the very
    // state being compared. The text carries a version derived from the local one, so a changed
    // version shows up as well.
    return GamePlayData::PeekUploadString();
}

TEST(CloudRecordText, AKnownProfileUploadsExactlyThisRecord) {
    TempProfile profile;
    FillKnownProfile(profile.store());
    // Must run before the version check below, since this call is what moves the stored version
    // from 4 to 5.
    EXPECT_EQ(GamePlayData::GetUploadString(), kKnownRecord);
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 5) << "the upload raised the local version to the record's";
}

TEST(CloudRecordText, ExportPeeksAtTheSameTextWithoutRaisingTheVersion) {
    TempProfile profile;
    FillKnownProfile(profile.store());
    // The text already says version 5 while the stored version stays 4, so a later real upload
    // still writes 5.
    EXPECT_EQ(GamePlayData::PeekUploadString(), kKnownRecord);
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 4);
}

TEST(CloudRecordText, AFreshInstallUploadsVersionOneAndNeverLessThanOne) {
    struct Case {
        int local;
        int recordVersion;
        int localAfter;
    };
    // The record gets the local version plus one, but at least 1, and the sum stops at INT_MAX
    // instead of overflowing. For -5 the record says 1 while the stored version only moves up to
    // -4.
    for (const Case c : {Case{0, 1, 1}, Case{-5, 1, -4}, Case{41, 42, 42}, Case{INT_MAX, INT_MAX, INT_MAX}}) {
        TempProfile profile;
        // For 0 nothing is stored, so that case runs on the default of a new install.
        if (c.local != 0) Archive().SetLocalSavedVersion(c.local);
        const std::string text = GamePlayData::GetUploadString();
        EXPECT_EQ(CloudRecord::Parse(text).savedDataVersion, c.recordVersion) << c.local;
        EXPECT_EQ(Archive().GetLocalSavedVersion(), c.localAfter) << c.local;
    }
}

TEST(CloudRecordText, AFreshInstallRecordHoldsTheDefaultsAndReadsBack) {
    TempProfile profile;
    const CloudRecord r = CloudRecord::Parse(GamePlayData::GetUploadString());
    EXPECT_EQ(r.weapon, "");
    EXPECT_EQ(r.character, "0") << "a bare digit token cannot be empty";
    EXPECT_EQ(r.grenade, 1);
    EXPECT_EQ(r.health, 1);
    EXPECT_EQ(r.headId, -1);
    // The default name varies, so only its shape is checked: regex_match must cover the whole
    // name, which allows exactly four digits after Player.
    EXPECT_TRUE(std::regex_match(r.displayName, std::regex("Player[0-9]{4}")));
    EXPECT_EQ(r.normalMapLevel, (std::vector<int>(7, 0)));
}

// One comparison of local and cloud versions. When restored is false, the test also demands an
// unchanged profile and no events.
struct VersionCase {
    const char* what;
    int local;
    std::string cloud;
    Result result;
    int localAfter;
    bool restored;
};

TEST(CloudMerge, TheNewerVersionWins) {
    const std::vector<VersionCase> cases = {
        {"nothing in the cloud yet", 0, "", Result::UploadRequested, 0, false},
        {"cloud newer", 5, NewerRecord(), Result::Restored, 9, true},
        {"device newer", 10, NewerRecord(), Result::UploadRequested, 10, false},
        {"equal versions", 9, NewerRecord(), Result::Unchanged, 9, false},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        FillKnownProfile(profile.store());
        // Set after the fill, which stores version 4 itself.
        Archive().SetLocalSavedVersion(c.local);
        const std::string before = Snapshot();
        // Created after the setup, so that the entries checked below come from the merge and not
        // from filling the profile.
        EventLog events;
        EXPECT_EQ(GamePlayData::DealCloudData(c.cloud), c.result) << c.what;
        EXPECT_EQ(Archive().GetLocalSavedVersion(), c.localAfter) << c.what;
        if (c.restored) {
            // The vectors are compared in order, so the sequence of these three events is fixed
            // too, not just their presence.
            EXPECT_EQ(events.entries, (std::vector<std::string>{"self info", "unlock", "money 0"})) << c.what;
        } else {
            EXPECT_EQ(Snapshot(), before) << c.what;
            EXPECT_TRUE(events.entries.empty()) << c.what;
        }
    }
}

TEST(CloudMerge, ARestoreReplacesEveryPartOfTheProfile) {
    TempProfile profile;
    FillKnownProfile(profile.store());
    // The fill leaves the local version at 4, below the record's 9, so the restore goes ahead.
    // Every value checked below differs from the one the fill wrote, so a part that was skipped
    // would show.
    ASSERT_EQ(GamePlayData::DealCloudData(NewerRecord()), Result::Restored);
    ArchiveData& a = Archive();
    EXPECT_EQ(profile.store().GetString("weapon", ""), "1234");
    // Read from the store as text, which shows that the leading zero was kept.
    EXPECT_EQ(profile.store().GetString("character", ""), "0110");
    EXPECT_EQ(a.GetPlayerMoney(), 500);
    EXPECT_EQ(a.GetPlayerTickets(), 30);
    EXPECT_EQ(a.GetMapLevel("TeamMode"), 7);
    EXPECT_EQ(a.GetMapLevel("SoloMode"), 2);
    // The mission list is spread over the keys by position: the first number goes to NormalMap0
    // and the seventh to NormalMap6.
    EXPECT_EQ(a.GetMapLevel("NormalMap0"), 20);
    EXPECT_EQ(a.GetMapLevel("NormalMap1"), 19);
    EXPECT_EQ(a.GetMapLevel("NormalMap2"), 3);
    EXPECT_EQ(a.GetMapLevel("NormalMap6"), 0);
    EXPECT_EQ(a.GetHeadshotNum(), 40);
    EXPECT_EQ(a.GetKillNum(), 300);
    EXPECT_EQ(a.GetGrenadeNum(), 9);
    EXPECT_EQ(a.GetHealthNum(), 8);
    EXPECT_EQ(a.GetRewardTimes(), 11);
    EXPECT_EQ(a.GetSelfName(), "Bo");
    EXPECT_EQ(a.GetSelfHeadSpriteIndex(), 5);
}

TEST(CloudMerge, ARestoreReloadsTheRunningCatalogue) {
    TempProfile profile;
    engine::World world;
    engine::GameObject* object = world.ActiveScene().CreateGameObject("Catalogue");
    auto* weapons = object->AddComponent<WeaponManager>();
    auto* characters = object->AddComponent<CharacterManager>();
    // One step before the restore, so that both managers are already running when the record
    // arrives and have to pick up the change.
    world.Step(0.02f);
    std::string record = NewerRecord();
    // The six characters replaced include the quotation marks. Each digit belongs to the weapon at
    // its position.
    record.replace(record.find("\"1234\""), 6, "\"0302\"");
    ASSERT_EQ(GamePlayData::DealCloudData(record), Result::Restored);
    // The first digit is 0, yet the first weapon still ends with one star.
    EXPECT_EQ(weapons->weapons[0].stars, 1);
    EXPECT_EQ(weapons->weapons[1].stars, 3);
    // The third digit is 0, and here that means the weapon is not owned.
    EXPECT_FALSE(weapons->weapons[2].owned);
    EXPECT_EQ(weapons->weapons[3].stars, 2);
    // From 0110, the digits at index 1 and 2 mark these two as owned. Index 4 lies past the end of
    // the text, and that character counts as not owned.
    EXPECT_TRUE(characters->characters[1].owned);
    EXPECT_TRUE(characters->characters[2].owned);
    EXPECT_FALSE(characters->characters[4].owned);
}

struct OptionalCase {
    const char* what;
    std::string removed;
};

TEST(CloudMerge, RecordsOfEarlierVersionsLeaveMissingOptionalPartsAsTheyWere) {
    TempProfile profile;
    FillKnownProfile(profile.store());
    std::string record = NewerRecord();
    // Each text includes its separating comma, so the record stays well formed once the member is
    // gone.
    for (const char* member : {R"("NormalMapLevel":"20,19,3,0,0,0,0", )", R"(,"Tickets":30)"})
        record.erase(record.find(member), std::string(member).size());
    ASSERT_EQ(GamePlayData::DealCloudData(record), Result::Restored);
    // The known profile's mission levels and tickets survive, while the money below becomes the
    // record's 500, which proves that the rest was restored.
    EXPECT_EQ(Archive().GetMapLevel("NormalMap0"), 5);
    EXPECT_EQ(Archive().GetMapLevel("NormalMap6"), 1);
    EXPECT_EQ(Archive().GetPlayerTickets(), 7);
    EXPECT_EQ(Archive().GetPlayerMoney(), 500);
}

TEST(CloudMerge, ExtraMapLevelPartsAreIgnoredAndStockIsClamped) {
    TempProfile profile;
    std::string record = NewerRecord();
    // The third number has no mode to go to and is dropped without an error.
    record.replace(record.find("\"7,2\""), 5, "\"7,2,9\"");
    record.replace(record.find("\"Grenade\":9"), 11, "\"Grenade\":-4");
    // Nine parts for seven maps. Reading stops after the seventh, so the x at the end does not
    // make the record malformed, and NormalMap6 gets 7.
    record.replace(record.find("20,19,3,0,0,0,0"), 15, "1,2,3,4,5,6,7,8,x");
    ASSERT_EQ(GamePlayData::DealCloudData(record), Result::Restored);
    EXPECT_EQ(Archive().GetMapLevel("TeamMode"), 7);
    EXPECT_EQ(Archive().GetMapLevel("SoloMode"), 2);
    EXPECT_EQ(Archive().GetMapLevel("NormalMap6"), 7);
    EXPECT_FALSE(profile.store().HasKey("NormalMap7")) << "the profile has seven mission maps";
    // The record's -4 is stored as 0 instead of causing a rejection.
    EXPECT_EQ(Archive().GetGrenadeNum(), 0);
}

TEST(CloudMerge, APeersRecordWithOtherLayoutAndExtraMembersIsRead) {
    TempProfile profile;
    // Members come in another order, numbers may stand in quotation marks and Character may be a
    // text. The unknown member is skipped whole, including 2.5e3, a form that would be refused in
    // a member that needs an integer.
    const std::string record = R"(
    {
        "Tickets": "3", "HeadID": 1, "DisplayName": "Caf\u00e9 \ud83d\ude00", "WatchVideoTimes": 0,
        "Health": 1, "Grenade": 1, "KillNum": 2, "HeadshotNum": 1, "PlayerMapLevel": "1,1",
        "PlayerMoney": 100, "Character": "1001", "Weapon": "11", "SavedDataVersion": 3,
        "Future": {"nested": [1, 2.5e3, true, null, {"x": "y"}]}
    }
    )";
    ASSERT_EQ(GamePlayData::DealCloudData(record), Result::Restored);
    EXPECT_EQ(Archive().GetSelfName(), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(Archive().GetPlayerTickets(), 3);
    EXPECT_EQ(profile.store().GetString("character", ""), "1001");
}

TEST(CloudMerge, NamesWithQuotationMarksBackslashesAndControlsSurviveUploadAndRestore) {
    const std::vector<std::string> names = {R"(Al "The Gun" \o/)",
                                            R"(\\server\share)",
                                            "\"",
                                            "\\",
                                            "tab\there\nline",
                                            "\x01\x1f",
                                            "日本語のなまえ",
                                            "",
                                            "ends with backslash\\"};
    for (const auto& name : names) {
        // Declared outside the block so that the text outlives the first profile. That profile
        // must be gone before the second one is created, because both stand behind the same
        // archive singleton.
        std::string uploaded;
        {
            TempProfile device;
            Archive().SetSelfName(name);
            uploaded = GamePlayData::GetUploadString();
        }
        TempProfile other;
        // The new profile has version 0 and the uploaded record version 1, so the record counts as
        // newer.
        ASSERT_EQ(GamePlayData::DealCloudData(uploaded), Result::Restored) << uploaded;
        EXPECT_EQ(Archive().GetSelfName(), name) << uploaded;
    }
}

TEST(CloudMerge, AnUploadRestoredIntoAnEmptyProfileReproducesIt) {
    std::string uploaded;
    {
        TempProfile device;
        FillKnownProfile(device.store());
        uploaded = GamePlayData::GetUploadString();
    }
    TempProfile other;
    ASSERT_EQ(GamePlayData::DealCloudData(uploaded), Result::Restored);
    // The version is passed in because the restore left the local one at 5, and a peek would
    // therefore write 6 and not match the known text.
    EXPECT_EQ(GamePlayData::CurrentRecord(5).ToText(), kKnownRecord);
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 5);
}

// One edit of NewerRecord: the first match of from is replaced by to, and an empty to removes the
// member. The logged part ties the rejection to the intended reason.
struct MalformedCase {
    const char* what;
    std::string from;  // replaced in NewerRecord()
    std::string to;
    std::string logged;  // part of the logged reason
};

TEST(CloudMerge, AMalformedRecordChangesNothingAndIsLogged) {
    // The limits sit right beside accepted values: mission level 20 is valid and 21 is not, and
    // HeadID may be -1 for none but not -2. The amount 4294967296 is 2 to the power of 32 and
    // would turn into 0 if it were cut to 32 bits. Counters, levels and the version refuse
    // negative numbers.
    const std::vector<MalformedCase> cases = {
        {"no weapon string", R"("Weapon":"1234",)", "", "\"Weapon\" is missing"},
        {"no character string", R"("Character":0110,)", "", "\"Character\" is missing"},
        {"no money", R"("PlayerMoney":500, )", "", "\"PlayerMoney\" is missing"},
        {"no map levels", R"("PlayerMapLevel":"7,2",)", "", "\"PlayerMapLevel\" is missing"},
        {"no head shots", R"("HeadshotNum":40,)", "", "\"HeadshotNum\" is missing"},
        {"no kills", R"("KillNum":300,)", "", "\"KillNum\" is missing"},
        {"no grenades", R"("Grenade":9,)", "", "\"Grenade\" is missing"},
        {"no med kits", R"("Health":8,)", "", "\"Health\" is missing"},
        {"no video count", R"("WatchVideoTimes":11,)", "", "\"WatchVideoTimes\" is missing"},
        {"no head icon", R"("HeadID":5,)", "", "\"HeadID\" is missing"},
        {"no name", R"("DisplayName":"Bo",)", "", "\"DisplayName\" is missing"},
        {"no version", R"("SavedDataVersion":9, )", "", "\"SavedDataVersion\" is missing"},
        {"fractional money", "\"PlayerMoney\":500", "\"PlayerMoney\":500.5",
         "\"PlayerMoney\" holds \"500.5\""},
        {"exponent", "\"KillNum\":300", "\"KillNum\":3e2", "\"KillNum\""},
        {"money past 32 bits", "\"PlayerMoney\":500", "\"PlayerMoney\":4294967296", "not a 32-bit integer"},
        {"words for a number", "\"Grenade\":9", "\"Grenade\":\"nine\"", "\"Grenade\""},
        {"boolean for a number", "\"Health\":8", "\"Health\":true", "\"Health\" is not an integer"},
        {"version as text", "\"SavedDataVersion\":9", "\"SavedDataVersion\":\"9x\"", "\"SavedDataVersion\""},
        {"one map level", "\"7,2\"", "\"7\"", "team and the solo"},
        {"empty map level", "\"7,2\"", "\"7,\"", "\"PlayerMapLevel\""},
        {"hole in the mission list", "20,19,3", "20,,3", "\"NormalMapLevel\""},
        {"plus sign", "\"HeadID\":5", "\"HeadID\":\"+5\"", "\"HeadID\""},
        {"weapon level 7", "\"1234\"", "\"1274\"", "\"Weapon\""},
        {"letters for characters", "0110", "\"01a0\"", "\"Character\" is not a run of digits"},
        {"fractional character token", "0110", "01.10", "\"Character\""},
        {"name as a number", "\"Bo\"", "12", "\"DisplayName\" is not a text"},
        {"a member twice", "\"HeadID\":5", "\"HeadID\":5,\"HeadID\":6", "appears twice"},
        {"text after the record", "\"Tickets\":30}", "\"Tickets\":30} {}", "after the record"},
        {"cut short", "\"Tickets\":30}", "\"Tickets\":3", "ends early"},
        {"invalid UTF-8 in the name", "\"Bo\"", "\"B\xC3\x28\"", "not valid UTF-8"},
        {"lone surrogate", "\"Bo\"", "\"\\ud800\"", "surrogate"},
        {"negative kills", "\"KillNum\":300", "\"KillNum\":-2147483648", "\"KillNum\" holds -2147483648"},
        {"negative head shots", "\"HeadshotNum\":40", "\"HeadshotNum\":-1", "\"HeadshotNum\" holds -1"},
        {"negative team level", "\"7,2\"", "\"-7,2\"", "\"PlayerMapLevel\" holds -7"},
        {"negative solo level", "\"7,2\"", "\"7,-2\"", "\"PlayerMapLevel\" holds -2"},
        {"mission level past the last", "20,19,3", "21,19,3", "\"NormalMapLevel\" holds 21, outside 0..20"},
        {"negative mission level", "20,19,3", "20,-1,3", "\"NormalMapLevel\" holds -1"},
        {"negative version", "\"SavedDataVersion\":9", "\"SavedDataVersion\":-3",
         "\"SavedDataVersion\" holds -3"},
        {"negative video count", "\"WatchVideoTimes\":11", "\"WatchVideoTimes\":-4", "\"WatchVideoTimes\""},
        {"head icon below none", "\"HeadID\":5", "\"HeadID\":-2", "\"HeadID\" holds -2"},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        FillKnownProfile(profile.store());
        // Far below the record's 9, so an accepted record would be restored. A rejection therefore
        // comes from the damage and not from the version.
        Archive().SetLocalSavedVersion(1);
        std::string record = NewerRecord();
        const size_t at = record.find(c.from);
        // Catches a case whose text no longer occurs in NewerRecord. Without it, replace would
        // throw std::out_of_range and end the whole test.
        ASSERT_NE(at, std::string::npos) << c.what;
        record.replace(at, c.from.size(), c.to);
        const std::string before = Snapshot();
        // A new log for each case, so that a reason logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EventLog events;
        EXPECT_EQ(GamePlayData::DealCloudData(record), Result::Rejected) << c.what;
        // The restore is all or nothing: even when the fault is in one of the last members, no
        // earlier member may have been stored.
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(Archive().GetLocalSavedVersion(), 1) << c.what;
        EXPECT_TRUE(events.entries.empty()) << c.what;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what << ": " << log.Text();
    }
}

TEST(CloudMerge, TextThatIsNotAJsonObjectChangesNothing) {
    // Some of these, such as 42 and null, are valid JSON, but a record has to be an object. Text
    // of blanks only is refused as well.
    for (const std::string text : {"[1,2,3]", "hello", "{", "   ", "\"text\"", "42", "{\"a\":[[[[", "null"}) {
        TempProfile profile;
        FillKnownProfile(profile.store());
        const std::string before = Snapshot();
        LogCapture log;
        EXPECT_EQ(GamePlayData::DealCloudData(text), Result::Rejected) << text;
        EXPECT_EQ(Snapshot(), before) << text;
        EXPECT_NE(log.Text().find("Cloud record refused"), std::string::npos) << text;
    }
}

TEST(CloudMerge, DeeplyNestedExtraMembersAreRefusedWithoutExhaustingTheStack) {
    TempProfile profile;
    std::string record = NewerRecord();
    // Inserted just before the closing brace. The brackets balance, so the record is well formed
    // and has to be refused for its depth. A reader that recursed without a limit would run out of
    // stack here.
    record.insert(record.size() - 1, ",\"Deep\":" + std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(GamePlayData::DealCloudData(record), Result::Rejected);
}

struct DigitsCase {
    const char* what;
    std::string token;
};

// Each digit stands for one character, so the token must never pass through an integer type:
// 000000000 would shrink to 0, and the long token would not fit.
TEST(CloudMerge, TheCharacterTokenIsKeptDigitForDigit) {
    const std::vector<DigitsCase> cases = {
        {"leading zero", "0110"},
        {"all zeros", "000000000"},
        {"longer than any integer", "1001001001001001001001001001001001001001001"},
        {"one digit", "1"},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        std::string record = NewerRecord();
        // This is the only place where 0110 occurs in the record, so the first match is the
        // Character token.
        record.replace(record.find("0110"), 4, c.token);
        ASSERT_EQ(GamePlayData::DealCloudData(record), Result::Restored) << c.what;
        EXPECT_EQ(profile.store().GetString("character", ""), c.token) << c.what;
        // The comma after the token makes the match end there, so a longer run that merely starts
        // with the same digits does not pass.
        EXPECT_NE(GamePlayData::PeekUploadString().find("\"Character\":" + c.token + ","), std::string::npos)
            << c.what << ": uploaded again unchanged";
    }
}

}  // namespace

namespace {

// The largest totals a profile can hold are read, and the counters stop there afterwards; the
// balances and stocks below 0 read as the 0 the profile's setters store for them.
TEST(CloudRecordRanges, TotalsAtTheIntsEndAreReadAndBalancesBelowZeroReadAsZero) {
    // All five edits go into one record, which is parsed once without touching a profile.
    std::string record = NewerRecord();
    for (auto [from, to] : {std::pair<std::string, std::string>{"\"KillNum\":300", "\"KillNum\":2147483647"},
                            {"\"7,2\"", "\"2147483647,2\""},
                            {"\"PlayerMoney\":500", "\"PlayerMoney\":-50"},
                            {"\"Grenade\":9", "\"Grenade\":-1"},
                            {"\"Tickets\":30", "\"Tickets\":-30"}})
        record.replace(record.find(from), from.size(), to);
    const CloudRecord r = CloudRecord::Parse(record);
    EXPECT_EQ(r.killNum, INT_MAX);
    EXPECT_EQ(r.teamMode, INT_MAX);
    // The -50 reads as 0. A negative balance or stock is accepted this way, while a negative
    // counter such as KillNum makes the whole record malformed.
    EXPECT_EQ(r.playerMoney, 0);
    EXPECT_EQ(r.grenade, 0);
    EXPECT_EQ(r.tickets, 0);
}

// What the game uploads always reads back, even from a profile an earlier build wrapped.
TEST(CloudRecordRanges, AnUploadOfADamagedProfileStillReadsBack) {
    TempProfile profile;
    FillKnownProfile(profile.store());
    // These three values are out of range, and Parse would refuse them if they were uploaded as
    // they are. The upload therefore moves each to the nearest allowed one: INT_MIN kills become
    // 0, level 99 becomes the highest mission level, and head icon -9 becomes -1.
    Archive().SetKillNum(INT_MIN);
    Archive().SetMapLevel(ArchiveData::NormalMapKey(3), 99);
    Archive().SetSelfHeadSpriteIndex(-9);
    const CloudRecord r = CloudRecord::Parse(GamePlayData::GetUploadString());
    EXPECT_EQ(r.killNum, 0);
    // The mission list is optional in a record, so it is dereferenced here. An upload writes it,
    // which makes that valid.
    EXPECT_EQ((*r.normalMapLevel)[3], CloudRecord::kMaxMissionLevel);
    EXPECT_EQ(r.headId, -1);
}

}  // namespace
