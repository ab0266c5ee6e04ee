#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frontend/services/GameUtility.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

using namespace std::chrono;

GameUtility::DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return GameUtility::DateTime(local_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) +
                                 seconds(s));
}

struct MinuteCase {
    int seconds;
    const char* text;
};

class SecondToMinuteTest : public ::testing::TestWithParam<MinuteCase> {};

TEST_P(SecondToMinuteTest, FormatsMinutesAndSecondsWithTwoDigits) {
    EXPECT_EQ(GameUtility::SecondToMinute(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ClockTexts, SecondToMinuteTest,
                         ::testing::Values(MinuteCase{0, "00:00"}, MinuteCase{9, "00:09"},
                                           MinuteCase{59, "00:59"}, MinuteCase{60, "01:00"},
                                           MinuteCase{61, "01:01"}, MinuteCase{90, "01:30"},
                                           MinuteCase{599, "09:59"}, MinuteCase{600, "10:00"},
                                           MinuteCase{6000, "100:00"}));

// Builds   root ─ A ─ B ─ X(first)
//               ├ C ─ X(second)
//               └ D(path target "D/E") ─ E
class FindDeepChildTest : public ::testing::Test {
protected:
    GameObject* Make(const std::string& name, GameObject* parent) {
        GameObject* g = world.ActiveScene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
        return g;
    }
    World world;
};

TEST_F(FindDeepChildTest, DirectChildWinsThenEarlierSubtreesDepthFirst) {
    GameObject* root = Make("root", nullptr);
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", a);
    GameObject* deepX = Make("X", b);
    GameObject* c = Make("C", root);
    GameObject* shallowX = Make("X", c);

    // The first child's subtree is searched to the bottom before the second child is looked at.
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(&root->transform(), "X"), deepX);
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(&c->transform(), "X"), shallowX);

    // A direct child beats a deeper one found earlier in the order.
    GameObject* directX = Make("X", root);
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(&root->transform(), "X"), directX);
    (void)shallowX;
}

TEST_F(FindDeepChildTest, FindsPathsInactiveChildrenAndGivesNullWhenAbsent) {
    GameObject* root = Make("root", nullptr);
    GameObject* d = Make("D", root);
    GameObject* e = Make("E", d);
    EXPECT_EQ(GameUtility::FindDeepChild<Transform>(&root->transform(), "D/E"), &e->transform());
    d->SetActive(false);
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(&root->transform(), "E"), e);
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(&root->transform(), "Missing"), nullptr);
    EXPECT_EQ(GameUtility::FindDeepChild<GameObject>(nullptr, "E"), nullptr);
    // Found, but without the asked component: null, the search does not go on.
    EXPECT_EQ(GameUtility::FindDeepChild<GameUtility>(&root->transform(), "E"), nullptr);
}

class DelayTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        utility = world.PersistentScene().CreateGameObject("GameUtility")->AddComponent<GameUtility>();
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }
    void StepSeconds(double seconds, float dt = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) world.Step(dt);
    }
    World world;
    GameUtility* utility = nullptr;
};

TEST_F(DelayTimeTest, InstanceIsSetWhileTheServiceLives) {
    EXPECT_EQ(GameUtility::GetInstance(), utility);
    engine::Destroy(&utility->gameObject());
    world.Step(0.02f);
    EXPECT_EQ(GameUtility::ist, nullptr);
}

TEST_F(DelayTimeTest, RunsInRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    int calls = 0;
    utility->DelayTime(
        1.0f, [&] { ++calls; }, false);
    StepSeconds(0.9);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::Time::time(), 0.f);
    StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    StepSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayTimeTest, InGameCallbackNeedsTheMatchManagerWhenItIsDue) {
    struct Case {
        const char* what;
        bool presentAtStart;
        bool presentWhenDue;
        bool isInGame;
        int expectedCalls;
    };
    const std::vector<Case> cases = {
        {"menu delay, no match manager", false, false, false, 1},
        {"menu delay, match manager gone meanwhile", true, false, false, 1},
        {"in-game delay, no match manager", false, false, true, 0},
        {"in-game delay, match still running", true, true, true, 1},
        {"in-game delay, match manager gone meanwhile", true, false, true, 0},
        {"in-game delay, a match manager came meanwhile", false, true, true, 1},
    };
    struct MatchManager : engine::Component {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* manager = nullptr;
        auto present = [&](bool on) {
            if (on && !manager) {
                manager = world.ActiveScene().CreateGameObject("GameManager");
                GameUtility::SetMatchManager(manager->AddComponent<MatchManager>());
            } else if (!on && manager) {
                engine::Destroy(manager);
                manager = nullptr;
            }
        };
        present(c.presentAtStart);
        int calls = 0;
        utility->DelayTime(
            0.5f, [&] { ++calls; }, c.isInGame);
        present(c.presentWhenDue);
        StepSeconds(1);
        EXPECT_EQ(calls, c.expectedCalls);
        present(false);
        world.Step(0.1f);
    }
}

TEST_F(DelayTimeTest, StopAllDelayTimeCancelsPendingCallbacksOnly) {
    int early = 0, cancelled = 0;
    utility->DelayTime(
        0.2f, [&] { ++early; }, false);
    utility->DelayTime(
        1.0f, [&] { ++cancelled; }, false);
    utility->DelayTime(
        2.0f, [&] { ++cancelled; }, false);
    StepSeconds(0.5);
    EXPECT_EQ(early, 1);
    utility->stopAllDelayTime();
    StepSeconds(3);
    EXPECT_EQ(cancelled, 0);
    // The service still takes new delays afterwards.
    utility->DelayTime(
        0.2f, [&] { ++early; }, false);
    StepSeconds(0.5);
    EXPECT_EQ(early, 2);
}

TEST_F(DelayTimeTest, DeleteAllDestroysEveryChildAndKeepsTheParent) {
    GameObject* parent = world.ActiveScene().CreateGameObject("List");
    for (int i = 0; i < 3; ++i) world.ActiveScene().CreateGameObject("Row", &parent->transform());
    GameUtility::DeleteAll(&parent->transform());
    world.Step(0.02f);
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_EQ(parent->transform().ChildCount(), 0);
}

TEST(GameUtilityDates, SecondsCountFromLocalMidnightOf1970AndBack) {
    struct Case {
        GameUtility::DateTime time;
        long long seconds;
    };
    const std::vector<Case> cases = {
        {At(1970, 1, 1, 0, 0, 0), 0},
        {At(1970, 1, 2, 0, 0, 1), 86401},
        {At(2024, 2, 29, 23, 59, 59), 1709251199},
        {At(2038, 1, 19, 3, 14, 7), 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtility::ConvertDateTimeInt(c.time), c.seconds);
        EXPECT_EQ(GameUtility::ConvertLongToDateTime(c.seconds), c.time);
    }
    // The fraction of a second is dropped, not rounded.
    EXPECT_EQ(GameUtility::ConvertDateTimeInt(At(2024, 1, 1, 0, 0, 5) + milliseconds(999)),
              GameUtility::ConvertDateTimeInt(At(2024, 1, 1, 0, 0, 5)));
}

TEST(GameUtilityDates, NowIsTheLocalWallClock) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const auto now = GameUtility::Now();
    const year_month_day today{floor<days>(now)};
    EXPECT_EQ(int(today.year()), local.tm_year + 1900);
    EXPECT_EQ(unsigned(today.month()), unsigned(local.tm_mon + 1));
    EXPECT_EQ(unsigned(today.day()), unsigned(local.tm_mday));
}

TEST(GameUtilityDates, LastDayIsStoredAsAFloatAndOnlyItsDateIsCompared) {
    services_test::FreshProfile profile;
    const GameUtility::DateTime midnight = At(2025, 6, 15, 0, 0, 0);
    const GameUtility::DateTime noon = midnight + hours(12);

    EXPECT_FALSE(GameUtility::isSameDay(noon)) << "a fresh profile has lastDay 0, in 1970";

    const long long stored = GameUtility::ConvertDateTimeToLong(noon - hours(3));
    EXPECT_EQ(stored, GameUtility::ConvertDateTimeInt(noon - hours(3)));
    EXPECT_EQ(profile.Store().GetFloat(GameUtility::kLastDayKey), static_cast<float>(stored));
    EXPECT_TRUE(GameUtility::isSameDay(noon));
    EXPECT_FALSE(GameUtility::isSameDay(noon + days(1)));
    EXPECT_FALSE(GameUtility::isSameDay(noon - days(1)));

    struct Case {
        const char* what;
        GameUtility::DateTime recorded;
        bool sameDayAtNoon;
    };
    // Floats near 1.75e9 are 128 s apart: a value recorded up to a minute before midnight reads
    // back as today, one recorded earlier stays on yesterday.
    const std::vector<Case> cases = {
        {"ten seconds before midnight rounds up into today", midnight - seconds(10), true},
        {"a minute before midnight rounds up into today", midnight - seconds(60), true},
        {"200 s before midnight stays yesterday", midnight - seconds(200), false},
        {"just after midnight is today", midnight + seconds(30), true},
        {"a minute before the next midnight rounds into tomorrow", midnight + days(1) - seconds(60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameUtility::ConvertDateTimeToLong(c.recorded);
        EXPECT_EQ(GameUtility::isSameDay(noon), c.sameDayAtNoon);
    }
}

TEST(GameUtilityDates, TodayRecordedNowIsTheSameDay) {
    services_test::FreshProfile profile;
    GameUtility::ConvertDateTimeToLong(GameUtility::Now() - minutes(5));
    const auto now = GameUtility::Now();
    // Not near midnight, where the recorded value may land on either side.
    if (now - floor<days>(now) > minutes(10)) {
        EXPECT_TRUE(GameUtility::isSameDay());
    }
}

TEST(GameUtilityDates, DamagedLastDayIsNotToday) {
    services_test::FreshProfile profile;
    profile.Store().SetFloat(GameUtility::kLastDayKey, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(GameUtility::isSameDay());
    profile.Store().SetString(GameUtility::kLastDayKey, "yesterday");
    EXPECT_FALSE(GameUtility::isSameDay());
}

}  // namespace

// Stored date-times read back to the second they were written; texts of any other shape, and
// dates that do not exist, are refused (a damaged store), never read as some other time.
TEST(GameUtilityDateTime, StoredTextsReadBackToTheSecondAndBadOnesAreRefused) {
    using namespace std::chrono;
    const GameUtility::DateTime leap =
        local_days(year(2028) / February / 29) + hours(23) + minutes(59) + seconds(59) + milliseconds(750);
    EXPECT_EQ(GameUtility::FormatDateTime(leap), "2028-02-29 23:59:59");
    EXPECT_EQ(GameUtility::ParseDateTime("2028-02-29 23:59:59"), floor<seconds>(leap));
    const GameUtility::DateTime early =
        local_days(year(1999) / January / 1) + hours(0) + minutes(0) + seconds(7);
    EXPECT_EQ(GameUtility::ParseDateTime(GameUtility::FormatDateTime(early)), early);
    for (const char* bad :
         {"", "tomorrow", "2027-02-29 10:00:00", "2027-13-01 10:00:00", "2027-01-01 24:00:00",
          "2027-01-01 10:00", "2027-01-01 10:00:00 extra", "2027/01/01 10:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GameUtility::ParseDateTime(bad).has_value());
    }
}
