/*
 * Checks the saved-profile accessors against a temporary store: defaults, clamped currency changes
 * with their events and version, drawn player names, composed keys and typed reads. Each test
 * creates a TempProfile first, because the accessors go through one shared instance that reads
 * whichever store is current. An EventLog has to be alive before the change it is to record. Many
 * values are written through the store and read through the accessors, or the reverse, so the
 * stored key and form are checked as well as the round trip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "profile/ArchiveData.h"
#include "profile/ProfileTestSupport.h"

namespace {

using profile_test::EventLog;
using profile_test::TempProfile;

ArchiveData& Archive() {
    return ArchiveData::GetInstance();
}

// Ints, floats and on/off values are all read as double, so that one table can hold them.
struct DefaultCase {
    const char* what;
    std::function<double()> read;
    double expected;
};

TEST(ArchiveDataDefaults, FreshInstallReadsTheDocumentedDefaultsAndWritesNothing) {
    TempProfile profile;
    // The 0.6f has to stay a float: widened to double it equals the widened getter result, while
    // the literal 0.6 is off by about 2e-8 and would fail the comparison.
    const std::vector<DefaultCase> cases = {
        {"money", [] { return Archive().GetPlayerMoney(); }, 0},
        {"tickets", [] { return Archive().GetPlayerTickets(); }, 0},
        {"grenades", [] { return Archive().GetGrenadeNum(); }, 1},
        {"med kits", [] { return Archive().GetHealthNum(); }, 1},
        {"sensitivity", [] { return Archive().GetSensivityValue(); }, 0.6f},
        {"music", [] { return Archive().GetMusicIsOn(); }, 1},
        {"sound", [] { return Archive().GetSoundIsOn(); }, 1},
        {"auto shoot", [] { return Archive().GetAutoShootIsOn(); }, 1},
        {"aim assist", [] { return Archive().GetAutoAimIsOn(); }, 1},
        {"first weapon", [] { return Archive().GetFirstWeaponIndex(); }, 4},
        {"first character", [] { return Archive().GetFirstCharacterIndex(); }, 0},
        {"head icon", [] { return Archive().GetSelfHeadSpriteIndex(); }, -1},
        {"video draws left", [] { return Archive().GetLastWatchMovieTimes(); }, 3},
        {"free draw day", [] { return Archive().GetLastFreeLuckDrawDay(); }, -1},
        {"video draw day", [] { return Archive().GetLastWatchMovieLuckDrawDay(); }, -1},
        {"wins reward index", [] { return Archive().GetTeamWinsRewardIndex(); }, -1},
        {"team rank", [] { return Archive().GetMapLevel(ArchiveData::kTeamMode); }, 0},
        {"mission 6 progress", [] { return Archive().GetMapLevel("NormalMap6"); }, 0},
        {"custom layout value", [] { return Archive().GetCustomButtonSize(3, "PX"); }, 0},
        {"version", [] { return Archive().GetLocalSavedVersion(); }, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(Archive().GetPlayerTryWeaponName(), "null");
    EXPECT_EQ(Archive().GetChooseMapName(), "");
    EXPECT_EQ(Archive().GetTeamTimeLimit(), "");
    EXPECT_FALSE(Archive().HasTeamRewardTimeSet());
    EXPECT_FALSE(Archive().HasWinsRewardSet());
    // Getters never write their default back.
    for (const char* key : {ArchiveData::kPlayerMoney, ArchiveData::kGrenadeNum, ArchiveData::kSensivity,
                            ArchiveData::kSelfName, ArchiveData::kTryWeaponString})
        EXPECT_FALSE(profile.store().HasKey(key)) << key;
}

// A negative amount is a credit: 300 - (-2000) gives 2300. The result is held between 0 and
// INT_MAX, so spending 500 out of 300 leaves 0.
struct SpendCase {
    const char* what;
    int balance;
    int amount;
    int stored;
};

TEST(ArchiveDataCurrency, UseMoneyClampsAnnouncesTheOldBalanceAndRaisesTheVersion) {
    // The last two cases would overflow plain int arithmetic: INT_MAX - 5 + 100 passes the top,
    // and 10 - INT_MIN is 2147483658. An amount of 0 still sends the event and raises the version.
    const std::vector<SpendCase> cases = {
        {"spend more than the balance", 300, 500, 0},
        {"credit", 300, -2000, 2300},
        {"exact spend", 700, 700, 0},
        {"nothing", 50, 0, 50},
        {"credit past the largest int saturates", INT_MAX - 5, -100, INT_MAX},
        {"spend of the smallest int saturates", 10, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        // A new store and a new log for each case, so no balance or event carries over.
        TempProfile profile;
        EventLog events;
        Archive().SetPlayerMoney(c.balance);
        // Starting from 7 makes the expected 8 show a step up from the present version rather than
        // a fixed value.
        Archive().SetLocalSavedVersion(7);
        Archive().UseMoney(c.amount);
        EXPECT_EQ(Archive().GetPlayerMoney(), c.stored) << c.what;
        // There must be one entry, holding the balance before the spend. The log was already
        // listening during SetPlayerMoney above, so that call has to stay silent.
        EXPECT_EQ(events.entries, std::vector<std::string>{"money " + std::to_string(c.balance)}) << c.what;
        EXPECT_EQ(Archive().GetLocalSavedVersion(), 8) << c.what;
    }
}

TEST(ArchiveDataCurrency, TheMoneyEventSeesTheNewBalanceBeforeTheVersionRises) {
    TempProfile profile;
    Archive().SetPlayerMoney(300);
    // Neither getter should return -1 here, so a value left at -1 would show that the listener did
    // not run.
    int seenBalance = -1, seenVersion = -1;
    auto& bus = EventLog::Bus();
    // The listener captures locals by reference, so it has to be removed before the test returns.
    // The removal names the same event, owner and label.
    bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, &profile, "order", [&](int) {
        seenBalance = Archive().GetPlayerMoney();
        seenVersion = Archive().GetLocalSavedVersion();
    });
    Archive().UseMoney(100);
    bus.RemoveEventListener<int>(EventStringEnum::OnMoneyNumChanged, &profile, "order");
    // 300 - 100 = 200 is already stored when the event goes out, while the version is still 0 and
    // becomes 1 afterwards.
    EXPECT_EQ(seenBalance, 200);
    EXPECT_EQ(seenVersion, 0);
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 1);
}

TEST(ArchiveDataCurrency, UseTicketsClampsSendsItsEventAndRaisesTheVersion) {
    TempProfile profile;
    EventLog events;
    Archive().SetPlayerTickets(3);
    Archive().UseTickets(5);
    EXPECT_EQ(Archive().GetPlayerTickets(), 0);
    // The credit counts from the clamped 0, not from 3 - 5 = -2, so the balance becomes 10.
    Archive().UseTickets(-10);
    EXPECT_EQ(Archive().GetPlayerTickets(), 10);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"tickets", "tickets"}));
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 2);
}

TEST(ArchiveDataCurrency, PlainSettersClampButStayQuietAndLeaveTheVersion) {
    TempProfile profile;
    EventLog events;
    struct Case {
        const char* what;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const std::vector<Case> cases = {
        {"money", [](int v) { Archive().SetPlayerMoney(v); }, [] { return Archive().GetPlayerMoney(); }},
        {"tickets", [](int v) { Archive().SetPlayerTickets(v); },
         [] { return Archive().GetPlayerTickets(); }},
        {"grenades", [](int v) { Archive().SetGrenadeNum(v); }, [] { return Archive().GetGrenadeNum(); }},
        {"med kits", [](int v) { Archive().SetHealthNum(v); }, [] { return Archive().GetHealthNum(); }},
    };
    for (const auto& c : cases) {
        c.set(-3);
        EXPECT_EQ(c.get(), 0) << c.what;
        c.set(12);
        EXPECT_EQ(c.get(), 12) << c.what;
    }
    // Covers all eight setter calls above: unlike UseMoney and UseTickets, they send no event and
    // leave the version at 0.
    EXPECT_TRUE(events.entries.empty());
    EXPECT_EQ(Archive().GetLocalSavedVersion(), 0);
}

TEST(ArchiveDataName, WithoutAStoredNameEveryCallDrawsAFreshPlayerName) {
    TempProfile profile;
    // The fixed seed makes the 20 draws repeatable, so the check that the names differ cannot fail
    // by chance on some runs.
    engine::Random::InitState(42);
    const std::regex form("Player([0-9]{4})");
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back(Archive().GetSelfName());
    for (const auto& name : names) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, form)) << name;
        const int number = std::stoi(m[1]);
        // The pattern alone admits 0000 to 9999; the drawn numbers have to stay within 1000 to
        // 9998.
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9998);
    }
    // The count reaches 20 only if every name equals the first, so an occasional repeat is
    // allowed.
    EXPECT_NE(std::count(names.begin(), names.end(), names.front()), 20) << "names are drawn anew";
    // A drawn name is not saved, so later calls keep drawing until SetSelfName stores one.
    EXPECT_FALSE(profile.store().HasKey(ArchiveData::kSelfName));

    Archive().SetSelfName("Ann");
    EXPECT_EQ(Archive().GetSelfName(), "Ann");
    EXPECT_EQ(Archive().GetSelfName(), "Ann");
}

TEST(ArchiveDataName, ANameStoredWithAnotherTypeReadsAsAbsent) {
    TempProfile profile;
    // The int under the name's key is ignored and a name is drawn, whereas the empty text stored
    // further down has the right type and is returned as it is.
    profile.store().SetInt(ArchiveData::kSelfName, 5);
    EXPECT_TRUE(std::regex_match(Archive().GetSelfName(), std::regex("Player[0-9]{4}")));
    profile.store().SetString(ArchiveData::kSelfName, "");
    EXPECT_EQ(Archive().GetSelfName(), "") << "an empty stored name is still a stored name";
}

TEST(ArchiveDataSettings, OnOffSettingsAreOnOnlyForExactlyOne) {
    TempProfile profile;
    struct Case {
        int stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Written through the store, since a bool setter such as SetMusicIsOn could not produce 2
        // or -1.
        for (const char* key : {ArchiveData::kIsMusicOn, ArchiveData::kIsSoundOn, ArchiveData::kIsShootOn,
                                ArchiveData::kIsAimOn})
            profile.store().SetInt(key, c.stored);
        EXPECT_EQ(Archive().GetMusicIsOn(), c.on) << c.stored;
        EXPECT_EQ(Archive().GetSoundIsOn(), c.on) << c.stored;
        EXPECT_EQ(Archive().GetAutoShootIsOn(), c.on) << c.stored;
        EXPECT_EQ(Archive().GetAutoAimIsOn(), c.on) << c.stored;
    }
    Archive().SetMusicIsOn(false);
    // The fallback of -5 tells a stored 0 from a missing key.
    EXPECT_EQ(profile.store().GetInt(ArchiveData::kIsMusicOn, -5), 0);
}

TEST(ArchiveDataKeys, ComposedKeysJoinTextAndDecimalNumbersWithoutSeparators) {
    TempProfile profile;
    // The keys are spelled out in full. If ArchiveData changed a spelling, its own setters and
    // getters would still agree, but values saved earlier would no longer be found.
    profile.store().SetInt("IsCostMapss_level4", 1);
    EXPECT_EQ(Archive().GetIsUnLockedNum("level4"), 1);
    EXPECT_EQ(Archive().GetIsUnLockedNum("level7"), 0);
    Archive().SetIsUnLockedNum("level7", 1);
    EXPECT_EQ(profile.store().GetInt("IsCostMapss_level7", 0), 1);

    // NormalMapKey(3) gives "NormalMap3", and SetMapLevel uses the key as passed, without a prefix
    // of its own.
    Archive().SetMapLevel(ArchiveData::NormalMapKey(3), 12);
    EXPECT_EQ(profile.store().GetInt("NormalMap3", 0), 12);

    // The number stands between two texts: "Custom", 12 and "Scale" give "Custom12Scale".
    Archive().SetCustomButtonSize(12, "Scale", 1.25f);
    EXPECT_FLOAT_EQ(profile.store().GetFloat("Custom12Scale", 0), 1.25f);
    EXPECT_FLOAT_EQ(Archive().GetCustomButtonSize(12, "Scale"), 1.25f);
    Archive().SetHasCustomButtonSize();
    EXPECT_EQ(Archive().GetHasCustomButtonSize(), 1);
}

TEST(ArchiveDataStore, GettersReadTheStoreAtTheMomentOfTheCall) {
    TempProfile profile;
    EXPECT_EQ(Archive().GetKillNum(), 0);
    profile.store().SetInt(ArchiveData::kKillNum, 41);
    EXPECT_EQ(Archive().GetKillNum(), 41);
    // Another store made current is read at once: nothing is cached in ArchiveData.
    {
        // Becomes the current store on construction, so the same getter now gives the default,
        // although 41 was written to the outer store.
        TempProfile other;
        EXPECT_EQ(Archive().GetKillNum(), 0);
    }
}

TEST(ArchiveDataStore, AValueOfTheWrongTypeReadsAsTheDefault) {
    TempProfile profile;
    profile.store().SetString(ArchiveData::kGrenadeNum, "seven");
    // Numbers are not converted either: the int 3 under a float key reads as the default 0.6, not
    // as 3.
    profile.store().SetInt(ArchiveData::kSensivity, 3);
    profile.store().SetFloat(ArchiveData::kTryWeaponString, 1.5f);
    EXPECT_EQ(Archive().GetGrenadeNum(), 1);
    EXPECT_FLOAT_EQ(Archive().GetSensivityValue(), 0.6f);
    EXPECT_EQ(Archive().GetPlayerTryWeaponName(), "null");
}

TEST(ArchiveDataStore, DirectAccessHasATextAnIntAndAFloatForm) {
    TempProfile profile;
    Archive().SetLocalArchiveData("GrenDay", 17);
    Archive().SetLocalArchiveData("Ratio", 0.25f);
    Archive().SetLocalArchiveData("Note", std::string("hello"));
    // The type of the default picks the form to read: 0 an int, 0.f a float, a literal a text. It
    // has to match the type that was stored.
    EXPECT_EQ(Archive().GetLocalArchiveData("GrenDay", 0), 17);
    EXPECT_FLOAT_EQ(Archive().GetLocalArchiveData("Ratio", 0.f), 0.25f);
    EXPECT_EQ(Archive().GetLocalArchiveData("Note", "none"), "hello");
    EXPECT_EQ(Archive().GetLocalArchiveData("Missing", "none"), "none");
    EXPECT_EQ(Archive().GetLocalArchiveData("Note", 9), 9) << "a text read as an int gives the default";
}

TEST(ArchiveDataStore, MarkersStoreOneAndValueSettersStoreTheValue) {
    TempProfile profile;
    Archive().SetFirstPlayGame();
    Archive().SetFirstUpdateWeapon();
    Archive().SetFirstTimeTicketsSpin();
    Archive().SetHasTicketsSpin();
    Archive().SetIsShowNoBullet(1);
    Archive().SetIsRateUsFiveStars(1);
    Archive().SetTeamWinsReward(0);
    Archive().SetTeamTimeLimit("2024-05-01 10:00:00");
    EXPECT_EQ(Archive().GetFirstPlayGame(), 1);
    EXPECT_EQ(Archive().GetFirstUpdateWeapon(), 1);
    EXPECT_EQ(Archive().GetFirstTimeTicketsSpin(), 1);
    EXPECT_EQ(Archive().GetHasTicketsSpin(), 1);
    EXPECT_EQ(Archive().GetIsShowNoBullet(), 1);
    // Not set above; its 0 shows that the bullet notice and the time notice are stored apart.
    EXPECT_EQ(Archive().GetIsShowNoTime(), 0);
    EXPECT_EQ(Archive().GetIsRateUsFiveStars(), 1);
    EXPECT_TRUE(Archive().HasWinsRewardSet()) << "the marker's presence is what counts, even at 0";
    EXPECT_TRUE(Archive().HasTeamRewardTimeSet());
    // The time limit is kept as text and comes back character for character.
    EXPECT_EQ(Archive().GetTeamTimeLimit(), "2024-05-01 10:00:00");
}

}  // namespace
