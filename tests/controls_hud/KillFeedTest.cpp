/*
 * Checks the HUD's kill feed: the names, colours and picture a kill shows, how long its entry
 * stays and how shown entries stack. Tests start a match, report kills to the HUD, or in one case
 * damage a bot, and read the four entries back by scene path. The entries form a pool: a kill
 * takes one out of killInfoList and it returns once its time is up. Tests that look for a single
 * entry therefore step past kShowSeconds between kills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "HudFixture.h"
#include "controls_hud/KillInfoTips.h"
#include "engine/sdk/LocalizationTestSupport.h"

using namespace hudtest;

namespace {

// Ends in a slash so that a child's name can be appended. It is right only for the first kill of a
// match, before the entries rotate.
const std::string kFirst = "KillFeed/KillInfo_0/";

class KillFeed : public HudScene {
protected:
    // The id is the index into all_players, and at() throws on one out of range. A test must have
    // started its match first.
    std::string Name(int id) const { return c->all_players.at(static_cast<size_t>(id)).name; }
    engine::Color ColourOf(const std::string& path) const { return Get<engine::Text>(path)->color; }
    // Entries on screen now.
    int Showing() const {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += Shown("KillFeed/KillInfo_" + std::to_string(i)) ? 1 : 0;
        return n;
    }
    // The path (with a trailing slash) of the one entry on screen; entries rotate, so which one
    // shows depends on the kills before.
    std::string ShownEntry() const {
        std::string found;
        for (int i = 0; i < 4; ++i) {
            const std::string path = "KillFeed/KillInfo_" + std::to_string(i);
            if (!Shown(path)) continue;
            // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
            // returns a value.
            EXPECT_TRUE(found.empty()) << "more than one entry shows";
            found = path + "/";
        }
        EXPECT_FALSE(found.empty()) << "no entry shows";
        // Falls back to a real entry so that the caller's lookups still find something after the
        // failure is recorded.
        return found.empty() ? kFirst : found;
    }
    GameController* c = nullptr;
};

// Ids are player indices, with 0 for the player himself; the flags give the expected name colours.
struct SideCase {
    int dier;
    int killer;
    bool dierBlue;
    bool killerBlue;
};

class KillFeedSides : public KillFeed {
protected:
    void Check(const std::vector<SideCase>& cases) {
        for (const SideCase& k : cases) {
            SCOPED_TRACE(std::to_string(k.killer) + " kills " + std::to_string(k.dier));
            hud->ShowKillerInfo(k.dier, k.killer, 0);
            // Hides the file-wide kFirst on purpose of lookup: the entry in use changes from kill
            // to kill.
            const std::string kFirst = ShownEntry();
            // The component sits on the entry itself, so the trailing slash is cut:
            // "KillFeed/KillInfo_2/" becomes "KillFeed/KillInfo_2".
            auto* entry = Get<KillInfoTips>(kFirst.substr(0, kFirst.size() - 1));
            // Each name is compared with both colours, so the check also fails if the entry's blue
            // and red were the same.
            EXPECT_EQ(ColourOf(kFirst + "KillerName") == entry->blueColor, k.killerBlue);
            EXPECT_EQ(ColourOf(kFirst + "KillerName") == entry->redColor, !k.killerBlue);
            EXPECT_EQ(ColourOf(kFirst + "DieName") == entry->blueColor, k.dierBlue);
            EXPECT_EQ(ColourOf(kFirst + "DieName") == entry->redColor, !k.dierBlue);
            EXPECT_EQ(TextOf(kFirst + "KillerName"), Name(k.killer) + (k.killer == 0 ? "(YOU)" : ""));
            EXPECT_EQ(TextOf(kFirst + "DieName"), Name(k.dier) + (k.dier == 0 ? "(YOU)" : ""));
            // The extra 0.1 makes sure this entry has closed before the next kill, as ShownEntry()
            // accepts only one.
            StepSeconds(KillInfoTips::kShowSeconds + 0.1f);
        }
    }
};

TEST_F(KillFeedSides, InATeamMatchTheFirstHalfOfTheIdsIsBlue) {
    c = Deathmatch(true);
    // Ids 0 to 3 are blue and 4 to 7 red. The pair 4 and 3 sits right at the border, and the last
    // two rows have both names on one side.
    Check({{5, 0, false, true},
           {4, 3, false, true},
           {0, 6, true, false},
           {7, 4, false, false},
           {2, 1, true, true}});
}

TEST_F(KillFeedSides, InASoloMatchOnlyThePlayerIsBlue) {
    c = Deathmatch(false);
    // Ids 1 to 3, blue in a team match, are red here.
    Check({{0, 3, true, false}, {2, 1, false, false}, {4, 0, false, true}, {1, 5, false, false}});
}

TEST_F(KillFeed, ThePlayersMarkFollowsTheLanguage) {
    struct Case {
        const char* language;
        std::string suffix;
    };
    // "Chinese" is the name the start-up gives for simplified Chinese.
    const std::vector<Case> cases = {
        {"English", "(YOU)"}, {"ChineseSimplified", "(你)"}, {"ChineseTraditional", "(你)"},
        {"Japanese", "(君)"}, {"Portuguese", "(VOCÊS)"},     {"Chinese", "(你)"},
    };
    c = Deathmatch(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        // Lives to the end of the loop body, so the language is in force when the entry's text is
        // written.
        localization_test::UseLanguage language(k.language);
        hud->ShowKillerInfo(4, 0, 0);
        const std::string kFirst = ShownEntry();
        EXPECT_EQ(TextOf(kFirst + "KillerName"), Name(0) + k.suffix);
        EXPECT_EQ(TextOf(kFirst + "DieName"), Name(4)) << "bots carry no mark";
        StepSeconds(KillInfoTips::kShowSeconds + 0.1f);
    }
}

TEST_F(KillFeed, EachKillTypeHasItsPictureAndUnknownTypesShowTheShotgun) {
    const std::string icons = "UIInterface/hud/Icons/";
    struct Case {
        int killType;
        std::string picture;
    };
    // Types 0 to 4 are known; 5, 9 and -1 lie just past, well past and below that range and share
    // the picture of type 1.
    const std::vector<Case> cases = {
        {0, "KillType_Melee"}, {1, "KillType_ShotGun"}, {2, "KillType_Grenade"}, {3, "KillType_Sniper"},
        {4, "KillType_Rifle"}, {5, "KillType_ShotGun"}, {9, "KillType_ShotGun"}, {-1, "KillType_ShotGun"},
    };
    c = Deathmatch(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.killType);
        hud->ShowKillerInfo(5, 0, k.killType);
        const std::string kFirst = ShownEntry();
        EXPECT_EQ(Get<engine::Image>(kFirst + "KillType")->sprite, icons + k.picture);
        StepSeconds(KillInfoTips::kShowSeconds + 0.1f);
    }
}

TEST_F(KillFeed, EntriesCloseAfterFiveSecondsAndKillsBeyondTheFreeEntriesAreDropped) {
    c = Deathmatch(true);
    for (int bot = 4; bot <= 7; ++bot) hud->ShowKillerInfo(bot, 0, 1);
    EXPECT_EQ(Showing(), 4);
    EXPECT_TRUE(hud->killInfoList.empty());
    // Dropped, not queued: were it kept for later, an entry would still show after the first four
    // close.
    hud->ShowKillerInfo(1, 5, 1);
    EXPECT_EQ(Showing(), 4) << "the fifth kill finds no free entry";
    // The two steps end 0.2 before and 0.2 after the closing time.
    StepSeconds(KillInfoTips::kShowSeconds - 0.2f);
    EXPECT_EQ(Showing(), 4);
    StepSeconds(0.4f);
    EXPECT_EQ(Showing(), 0);
    EXPECT_EQ(hud->killInfoList.size(), 4u);
    hud->ShowKillerInfo(1, 5, 1);
    EXPECT_EQ(Showing(), 1) << "a returned entry is used again";
}

TEST_F(KillFeed, AKillReportedByTheControllerReachesTheFeed) {
    c = Deathmatch(true);
    // Goes through the hit box and the controller instead of calling the HUD. As the match's first
    // kill it uses entry 0, so the file-wide kFirst applies.
    Box(*Bot(*c, 6), "Torso")->Damage(5000, 0, KillType::Sniper);
    EXPECT_TRUE(Shown("KillFeed/KillInfo_0"));
    EXPECT_EQ(TextOf(kFirst + "DieName"), Name(6));
    EXPECT_EQ(Get<engine::Image>(kFirst + "KillType")->sprite, "UIInterface/hud/Icons/KillType_Sniper");
}

}  // namespace

// Entries close up from the top, newest first, whichever rows they were taken from.
TEST_F(KillFeed, ShownEntriesStackFromTheTopWithoutGaps) {
    c = Deathmatch(true);
    hud->ShowKillerInfo(5, 0, 0);
    // The first entry is kShowSeconds + 0.5 old when the last two kills arrive and has closed,
    // while the second is only 1.5 old.
    StepSeconds(KillInfoTips::kShowSeconds - 1);
    hud->ShowKillerInfo(4, 3, 0);
    StepSeconds(1.5f);
    hud->ShowKillerInfo(6, 1, 0);
    hud->ShowKillerInfo(7, 2, 0);
    ASSERT_EQ(Showing(), 3) << "the first has gone";
    std::vector<std::pair<long long, float>> rows;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "KillFeed/KillInfo_" + std::to_string(i);
        if (!Shown(path)) continue;
        rows.emplace_back(Get<KillInfoTips>(path)->shownOrder(),
                          Get<engine::RectTransform>(path)->anchoredPosition.y);
    }
    // A higher shownOrder means a later kill, so this puts the newest first; the heights must then
    // run 0, -1 and -2 pitches.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(rows[i].second, -SimpleHUD::kKillFeedPitch * static_cast<float>(i)) << "row " << i;
}
