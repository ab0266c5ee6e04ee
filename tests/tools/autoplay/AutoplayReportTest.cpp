/*
 * Tests how an autoplay match is judged and reported, without playing one. Outcomes are filled in
 * by hand with what the results panel showed and the profile before and after; CheckPayment must
 * then find the two in agreement or name the difference, and ToJson must give a fixed set of keys.
 * The parsing of the panel's number texts is tested apart from that.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/AutoplayRunner.h"
#include "tools/autoplay/ResultsPilot.h"

namespace {

// A number counts only with a leading x or + and nothing but digits after it. "x0" reads as 0,
// whereas a text that is no number gives nullopt, so a shown zero and an unreadable label stay
// distinct.
TEST(ResultsPilot, ReadsThePanelsNumbersAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {"x12", 12},
        {"+300", 300},
        {"x0", 0},
        {"+0", 0},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"12", std::nullopt},
        {"x12a", std::nullopt},
        {"-5", std::nullopt},
        {"x 3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultsPilot::ReadNumber(c.text), c.value) << "'" << c.text << "'";
}

// A won team match: 6 kills, 2 head shots, top killer, paid 3500 and a money card of 150.
AutoplayRunner::Outcome PaidTeamWin() {
    AutoplayRunner::Outcome o;
    o.mode = "team";
    o.map = "level1";
    o.result = "win";
    o.left = true;
    o.topKiller = true;
    PanelReading& p = o.panel;
    p.win = true;
    p.kills = 6;
    p.headShots = 2;
    p.killCash = 300;
    p.headShotCash = 200;
    p.winCash = 1000;
    p.topCash = 2000;
    // The sum of the four lines above: 300 + 200 + 1000 + 2000. The money card is not part of it
    // and is paid on top.
    p.total = 3500;
    p.cards = {{"money", 150}, {"grenades", 2}};
    // Between the two rows money rises by 3650, grenades by the card's 2, kills by 6, head shots
    // by 2, and the wins and the mode's level by 1 each.
    o.before = {1000, 5, 1, 1, 10, 3, 2, 4};
    o.after = {1000 + 3500 + 150, 5, 3, 1, 16, 5, 3, 5};
    return o;
}

TEST(AutoplayRunner, AProfilePaidAsThePanelSaysPassesAndEveryShortfallIsNamed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(AutoplayRunner::Outcome&);
        // A piece of the one problem expected; empty: none.
        const char* problem;
    };
    // Each change breaks a single rule and keeps the others satisfied. With the total at 3400, for
    // instance, the stored money also drops by 100, to 4550 = 1000 + 3400 + 150, so the money
    // check agrees and only the sum of the lines is wrong.
    const std::vector<Case> cases = {
        {"paid", [](AutoplayRunner::Outcome&) {}, ""},
        {"money short", [](AutoplayRunner::Outcome& o) { o.after.money -= 150; }, "money went from"},
        {"doubled and paid twice",
         [](AutoplayRunner::Outcome& o) {
             // Doubling applies to the total and not to the card: 1000 + 7000 + 150 = 8150, which
             // is the 4650 already stored plus another 3500.
             o.panel.doubled = true;
             o.panel.total = 7000;
             o.after.money += 3500;
         },
         ""},
        {"doubled but paid once",
         [](AutoplayRunner::Outcome& o) {
             // The panel now promises 7000 but the profile still holds 4650 instead of 8150.
             o.panel.doubled = true;
             o.panel.total = 7000;
         },
         "money went from"},
        {"total off the lines",
         [](AutoplayRunner::Outcome& o) { o.panel.total = 3400, o.after.money -= 100; },
         "not the sum of the lines"},
        {"kills not stored", [](AutoplayRunner::Outcome& o) { o.after.kills = o.before.kills; },
         "the kill total"},
        {"head shots not stored", [](AutoplayRunner::Outcome& o) { o.after.headShots = o.before.headShots; },
         "the head-shot total"},
        {"no win counted", [](AutoplayRunner::Outcome& o) { o.after.teamWins = o.before.teamWins; },
         "the wins"},
        {"level not raised", [](AutoplayRunner::Outcome& o) { o.after.modeLevel = o.before.modeLevel; },
         "the mode's level"},
        {"title says lose",
         [](AutoplayRunner::Outcome& o) {
             // The wins and the level are lowered to fit a lost title, which leaves the clash
             // between the title and the result "win" as the one problem.
             o.panel.win = false, o.after.teamWins -= 1, o.after.modeLevel -= 1;
         },
         "title"},
    };
    for (const Case& c : cases) {
        // A fresh outcome for each case, so that changes do not add up.
        AutoplayRunner::Outcome o = PaidTeamWin();
        c.change(o);
        const std::vector<std::string> problems = AutoplayRunner::CheckPayment(o);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        // Exactly one problem is wanted, so a shortfall that also sets off an unrelated check
        // fails here. It must be an ASSERT because front() follows.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.name << ": " << problems.front();
    }
}

// The stored level rises by one only when the level won is the one stored: 3 won at 3 gives 4, but
// 2 won at 7 leaves 7. Level 20 is the last, so winning it leaves 20, while 19 still goes on to
// 20.
TEST(AutoplayRunner, AMissionWinAdvancesTheMapButNeverPastItsLastLevel) {
    struct Case {
        int level;
        int storedBefore;
        bool win;
        int storedAfter;
        bool passes;
    };
    const std::vector<Case> cases = {
        {3, 3, true, 4, true}, {3, 3, true, 3, false},   {3, 3, false, 3, true},   {3, 3, false, 4, false},
        {2, 7, true, 7, true}, {20, 20, true, 20, true}, {19, 19, true, 20, true},
    };
    for (const Case& c : cases) {
        AutoplayRunner::Outcome o;
        o.mode = "mission";
        o.map = "NormalMap3";
        o.level = c.level;
        o.result = c.win ? "win" : "lose";
        o.panel.win = c.win;
        o.panel.kills = 5;
        o.panel.killCash = 250;
        o.panel.winCash = c.win ? 400 : 0;
        // 650 for a win, 250 for a loss, which still pays for its kills.
        o.panel.total = 250 + o.panel.winCash;
        o.panel.tickets = 2;
        o.before.modeLevel = c.storedBefore;
        // Starting from a copy and adding just what the panel shows makes every other field agree,
        // so the stored level alone decides whether a case passes.
        o.after = o.before;
        o.after.money += o.panel.total;
        o.after.tickets += 2;
        o.after.kills += 5;
        o.after.modeLevel = c.storedAfter;
        EXPECT_EQ(AutoplayRunner::CheckPayment(o).empty(), c.passes)
            << "level " << c.level << " stored " << c.storedBefore << " -> " << c.storedAfter;
    }
}

TEST(AutoplayRunner, OneJsonLinePerMatchWithExactlyTheReportedKeys) {
    AutoplayRunner::Outcome o = PaidTeamWin();
    // A level is set although this is a team match, so that the "level" key has a value to report.
    o.level = 4;
    const nlohmann::ordered_json j = AutoplayRunner::ToJson(o);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // ordered_json keeps the order of insertion, so this comparison fixes the order of the keys as
    // well as their names.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"mode", "map", "level", "result", "kills", "headShots", "topKiller",
                                        "reward", "tickets", "doubled", "cards", "before", "after"}));
    std::vector<std::string> reward;
    for (auto it = j["reward"].begin(); it != j["reward"].end(); ++it) reward.push_back(it.key());
    EXPECT_EQ(reward, (std::vector<std::string>{"kills", "headShots", "win", "top", "level", "total"}));
    for (const char* side : {"before", "after"}) {
        std::vector<std::string> profile;
        for (auto it = j[side].begin(); it != j[side].end(); ++it) profile.push_back(it.key());
        EXPECT_EQ(profile, (std::vector<std::string>{"money", "tickets", "grenades", "medkits", "kills",
                                                     "headShots", "teamWins", "modeLevel"}))
            << side;
    }
    EXPECT_EQ(j["reward"]["total"], 3500);
    EXPECT_EQ(j["reward"]["top"], 2000);
    EXPECT_EQ(j["reward"]["level"], 0);
    ASSERT_EQ(j["cards"].size(), 2u);
    EXPECT_EQ(j["cards"][0], (nlohmann::ordered_json{{"prize", "money"}, {"amount", 150}}));
    // 1000 + 3500 + 150, the card included.
    EXPECT_EQ(j["after"]["money"], 4650);
    // A line break inside the object would split one match over two lines for a reader that parses
    // line by line.
    EXPECT_EQ(j.dump().find('\n'), std::string::npos);

    // A mission's level reward is its "level" line, never a win or top-killer bonus.
    o.mode = "mission";
    // topCash still holds 2000 from the team win, so the zero expected for "top" shows that the
    // mode decides which lines are reported.
    o.panel.winCash = 400;
    const nlohmann::ordered_json m = AutoplayRunner::ToJson(o);
    EXPECT_EQ(m["reward"]["level"], 400);
    EXPECT_EQ(m["reward"]["win"], 0);
    EXPECT_EQ(m["reward"]["top"], 0);
}

}  // namespace
