/*
 * Tests the prize cards on the results page, from the draw to the payment. CardPage builds a
 * finished match with Finish, then ShowCards brings up the page, where the cards draw their prizes
 * in the first frame. Tapping a card flips it if its condition holds, and Leave pays the flipped
 * cards and loads the next scene. Changes to a card's odds or weapon therefore have to fall
 * between Finish and ShowCards, unless the test calls Init again itself. The remaining tests cover
 * the odds on their own, the flip animation, cards opened by a video, and the refusal of bad
 * content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResultsFixture.h"
#include "engine/core/ContentError.h"
#include "engine/sdk/LocalizationTestSupport.h"
#include "engine/ui/Button.h"
#include "frontend/services/Tips.h"
#include "match/CardPrize.h"
#include "match/UIFinish.h"

using namespace resultstest;

namespace {

// Authored order of the prize page: None, None, Win, First, Ads, None.
constexpr int kWinCard = 2;
// Opens only for the top killer, whether the match was won or lost.
constexpr int kFirstCard = 3;
// Opens after a video has been watched to its end.
constexpr int kAdsCard = 4;

class CardPage : public ResultsWorld {
protected:
    // The results of a team match, its card page not yet shown. The player is top killer when
    // `topKiller`.
    void Finish(bool success, bool topKiller) {
        // Whether "Me" is top killer rests on the first number of each row: 9 beats the best of
        // the others, Emma's 3, while 1 falls below it.
        Deathmatch(true,
                   {{"Me", topKiller ? 9 : 1, 1},
                    {"Andy", 2, 3},
                    {"Paul", 1, 2},
                    {"Helen", 0, 4},
                    {"Emma", 3, 2},
                    {"Noah", 2, 1},
                    {"Mia", 1, 1},
                    {"Liam", 0, 2}},
                   success ? GameStatu::SUCCESS : GameStatu::FAILD);
        MatchCounters(4, 1);
        root = Instantiate("UIInterface/hud/UIFinish");
        root->SetActive(true);
        panel = root->GetComponent<UIFinish>();
        panel->SetGameEndValue(success);
        Frames(1);
    }
    // The page as the next button shows it; the cards draw in their first frame.
    void ShowCards() {
        panel->OnClickNextBtn();
        Frames(1);
    }
    CardPrize* Card(int i) { return Child(root, "Card_" + std::to_string(i))->GetComponent<CardPrize>(); }
    // The tap goes to the card's back, which has almost no width once the card has flipped.
    void TapCard(int i) { Tap(Child(Child(root, "Card_" + std::to_string(i)), "Back")); }
    void Leave() { Tap(Child(root, "CardsPanel/Button_End")); }
    // Makes card `i` draw only `outcome` (0 money .. 3 weapon) when it is first shown.
    void OnlyOutcome(int i, int outcome) {
        // The thresholds are cumulative, so the wanted prize gets the whole range by setting those
        // before it to 0 and the rest to 1000. For grenades this gives 0, 1000, 1000, 1000, and
        // draws 1 to 1000 all land on grenades. The values never fall from one threshold to the
        // next, as the card's content check demands. It has no effect on a card that has already
        // drawn.
        CardPrize* c = Card(i);
        c->cashPercent = outcome == CardPrize::kMoney ? 1000 : 0;
        c->grendaPercent = outcome <= CardPrize::kGrenades ? 1000 : 0;
        c->healthPercent = outcome <= CardPrize::kMedKits ? 1000 : 0;
        c->gunPercent = 1000;
    }

    engine::GameObject* root = nullptr;
    UIFinish* panel = nullptr;
};

// Each threshold is the last draw that still belongs to its prize: 400 is money and 401 is
// grenades. A draw of 0 belongs to no prize, even though it lies below the first threshold.
TEST(CardOdds, ThresholdsSplitTheDrawsBetweenThePrizes) {
    CardPrize card;
    card.cashPercent = 400;
    card.grendaPercent = 700;
    card.healthPercent = 900;
    card.gunPercent = 1000;
    const std::vector<std::pair<int, int>> draws = {
        {0, CardPrize::kNothing},    {1, CardPrize::kMoney},      {400, CardPrize::kMoney},
        {401, CardPrize::kGrenades}, {700, CardPrize::kGrenades}, {701, CardPrize::kMedKits},
        {900, CardPrize::kMedKits},  {901, CardPrize::kWeapon},   {999, CardPrize::kWeapon},
    };
    for (const auto& [a, outcome] : draws) EXPECT_EQ(card.OutcomeOf(a), outcome) << "draw " << a;

    // With the last threshold at 950, draws from 951 up are blanks.
    card.gunPercent = 950;
    EXPECT_EQ(card.OutcomeOf(951), CardPrize::kNothing) << "above the last threshold there is no prize";
}

TEST_F(CardPage, AnOwnedWeaponIsNeverOffered) {
    Finish(true, true);
    ShowCards();
    CardPrize* card = Card(0);
    // Almost every draw names the weapon.
    card->cashPercent = card->grendaPercent = card->healthPercent = 50;
    // Draws 1 to 50 give money, the grenade and medical kit bands are empty, and 51 to 1000 give
    // the weapon, about 95 in 100. In 60 draws some 57 weapons are expected, so the bound of 45
    // below leaves wide room for chance.
    card->gunPercent = 1000;
    card->gunData = "AWP";
    for (bool owned : {false, true}) {
        Weapon("AWP").owned = owned;
        int weapons = 0, others = 0;
        for (int i = 0; i < 60; ++i) {
            // Init draws afresh each time, so one card can stand for 60.
            card->Init();
            (card->rewardId == CardPrize::kWeapon ? weapons : others) += 1;
        }
        if (owned) {
            EXPECT_EQ(weapons, 0) << "drawn again until something else came up";
            EXPECT_EQ(others, 60);
        } else {
            EXPECT_GT(weapons, 45);
        }
    }
    // The owned pass ran last, and with the weapon ruled out money is the only prize these
    // thresholds leave, so the face must show the name for cash.
    EXPECT_EQ(TextOf(root, "Card_0/Front/Text_Name"), "现金");
}

TEST_F(CardPage, AWeaponFaceShowsTheWeaponAndOneOfIt) {
    Finish(true, true);
    OnlyOutcome(0, CardPrize::kWeapon);
    Card(0)->gunData = "AWP";
    // Must be set before the cards draw: an owned weapon is drawn again, and these odds offer
    // nothing else to draw.
    Weapon("AWP").owned = false;
    ShowCards();
    EXPECT_EQ(Card(0)->rewardId, CardPrize::kWeapon);
    EXPECT_EQ(TextOf(root, "Card_0/Front/Text_Name"), "AWP");
    EXPECT_EQ(TextOf(root, "Card_0/Front/Text_Num"), "1");
    EXPECT_TRUE(Child(root, "Card_0/Front/Image_Prize")->activeSelf());
    EXPECT_FALSE(Child(root, "Card_0/Front/Image_Coin")->activeSelf());
}

// `success` and `topKiller` are passed on to Finish; `opensOnTap` is also what the open and lock
// images on the back must show before the tap.
struct LockCase {
    const char* what;
    int card;
    bool success, topKiller;
    bool opensOnTap;
};

TEST_F(CardPage, LockedCardsOpenOnlyWhenTheirConditionHolds) {
    // The rows set the two conditions against each other. The lost match has a top killer, so only
    // the missing win can lock the win card, and the won match has none, so the win alone must not
    // open the top-killer card.
    const std::vector<LockCase> cases = {
        {"an open card", 0, true, false, true},
        {"a win card after a win", kWinCard, true, false, true},
        {"a win card after a loss", kWinCard, false, true, false},
        {"a top-killer card for the top killer", kFirstCard, false, true, true},
        {"a top-killer card for anyone else", kFirstCard, true, false, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts in a freshly loaded scene, so Card and Child cannot find the page of the
        // row before.
        scenes->LoadSceneNow(kProbeScene);
        Finish(c.success, c.topKiller);
        ShowCards();
        CardPrize* card = Card(c.card);
        EXPECT_EQ(card->backOpen->activeSelf(), c.opensOnTap) << "the back shows whether it opens";
        EXPECT_EQ(card->backLock->activeSelf(), !c.opensOnTap);
        TapCard(c.card);
        EXPECT_EQ(card->isClick, c.opensOnTap);
    }
}

TEST_F(CardPage, ALockedTopKillerCardPaysNothing) {
    Finish(true, false);
    OnlyOutcome(kFirstCard, CardPrize::kMoney);
    ShowCards();
    // Makes sure that the card really holds money; otherwise an unchanged balance would prove
    // nothing about the lock.
    ASSERT_EQ(Card(kFirstCard)->rewardId, CardPrize::kMoney);
    const int before = Archive().GetPlayerMoney();
    TapCard(kFirstCard);
    Leave();
    EXPECT_EQ(Archive().GetPlayerMoney(), before);
}

TEST_F(CardPage, OnlyFlippedCardsPayWhenThePlayerLeaves) {
    Finish(true, true);
    OnlyOutcome(0, CardPrize::kMoney);
    OnlyOutcome(1, CardPrize::kMoney);
    ShowCards();
    const int before = Archive().GetPlayerMoney();
    TapCard(1);
    // Read while the page is still there, since leaving loads another scene. The prize may equal
    // minCash but stays below maxCash.
    const int prize = Card(1)->prize;
    EXPECT_GE(prize, Card(1)->minCash);
    EXPECT_LT(prize, Card(1)->maxCash);
    Leave();
    EXPECT_EQ(Archive().GetPlayerMoney(), before + prize) << "card 0 was left face down";
    Frames(1);
    EXPECT_EQ(scene().name(), "Start");
}

struct PayCase {
    const char* what;
    int outcome;
};

TEST_F(CardPage, EachPrizeIsPaidIntoTheProfile) {
    const std::vector<PayCase> cases = {{"money", CardPrize::kMoney},
                                        {"grenades", CardPrize::kGrenades},
                                        {"medical kits", CardPrize::kMedKits},
                                        {"a weapon", CardPrize::kWeapon}};
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.what);
        scenes->LoadSceneNow(kProbeScene);
        // The rows share one profile and weapon catalogue, so the weapon is put back to not owned
        // with no stars. Without this an owned M1014 could not be drawn in the weapon row.
        Weapon("M1014").owned = false;
        Weapon("M1014").stars = 0;
        weapons->Save2File(false);
        Finish(true, true);
        OnlyOutcome(0, c.outcome);
        Card(0)->gunData = "M1014";
        ShowCards();
        ASSERT_EQ(Card(0)->rewardId, c.outcome);
        const int prize = Card(0)->prize;
        const int money = Archive().GetPlayerMoney();
        const int grenades = Archive().GetGrenadeNum();
        const int kits = Archive().GetHealthNum();
        TapCard(0);
        Leave();
        // All three balances are checked in each row, so a prize paid into the wrong one fails
        // twice: once where it is missing and once where it turned up.
        EXPECT_EQ(Archive().GetPlayerMoney(), money + (c.outcome == CardPrize::kMoney ? prize : 0));
        EXPECT_EQ(Archive().GetGrenadeNum(), grenades + (c.outcome == CardPrize::kGrenades ? prize : 0));
        EXPECT_EQ(Archive().GetHealthNum(), kits + (c.outcome == CardPrize::kMedKits ? prize : 0));
        const bool gun = c.outcome == CardPrize::kWeapon;
        EXPECT_EQ(Weapon("M1014").owned, gun);
        // Winning the weapon raises its stars from 0 to 1 as well as marking it owned.
        EXPECT_EQ(Weapon("M1014").stars, gun ? 1 : 0);
        // Compares the stored text with the catalogue in memory, so a weapon granted but never
        // saved is caught.
        const std::string stored = profile.Store().GetString(WeaponManager::kOwnershipKey, "");
        EXPECT_EQ(stored, weapons->WeaponString()) << "the catalogue was saved";
        // Lets the scene change asked for by Leave happen now, before the next row loads its own
        // scene.
        Frames(1);
    }
}

TEST_F(CardPage, LeavingTwiceBeforeTheSceneChangesPaysOnce) {
    Finish(true, true);
    OnlyOutcome(0, CardPrize::kMoney);
    ShowCards();
    const int before = Archive().GetPlayerMoney();
    TapCard(0);
    Leave();
    // No frame is run between the two taps, so the page is still up and its end button can be
    // pressed again.
    Leave();
    EXPECT_EQ(Archive().GetPlayerMoney(), before + Card(0)->prize);
}

TEST_F(CardPage, AFlipTurnsTheBackAwayThenTheFaceIn) {
    Finish(true, true);
    ShowCards();
    CardPrize* card = Card(0);
    // Gives the x part of the card's own x axis after its rotation: 1 when it faces the screen
    // squarely, 0 when it is turned a quarter and seen edge-on.
    auto facing = [](engine::Transform& t) { return (t.GetLocalRotation() * engine::Vector3(1, 0, 0)).x; };
    engine::Transform& back = card->back->transform();
    engine::Transform& face = card->front->transform();
    EXPECT_NEAR(facing(face), 0, 1e-3) << "the face starts edge-on";
    TapCard(0);
    // Each half of the flip takes mTime, so this stops 0.05 s before the back is done.
    Seconds(card->mTime - 0.05);
    EXPECT_GT(facing(back), 0.02) << "the back is still turning";
    EXPECT_NEAR(facing(face), 0, 1e-3) << "the face waits for the back";
    // Moves from 0.05 s before the end of the first half to 0.05 s after it.
    Seconds(0.1);
    EXPECT_NEAR(facing(back), 0, 1e-3) << "the back is edge-on after the first half";
    // The total is now 2 * mTime + 0.05 s, just past the end of the second half.
    Seconds(card->mTime);
    EXPECT_NEAR(facing(face), 1, 1e-3);
    // Seen on screen: the face is full width, the back has no width left to tap.
    const engine::UiRect faceRect = card->front->GetComponent<engine::RectTransform>()->GetScreenRect();
    const engine::UiRect backRect =
        card->back->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GT(faceRect.width, 100);
    EXPECT_LT(backRect.width, 1);
}

TEST_F(CardPage, AnAdsCardOpensAfterAWatchedVideoAndFlipsOnTheNextTap) {
    Finish(true, true);
    ShowCards();
    // A video has to be ready before the tap, or the card would answer with the toast for a
    // missing one.
    WaitForVideo();
    CardPrize* card = Card(kAdsCard);
    TapCard(kAdsCard);
    EXPECT_FALSE(card->isClick);
    WatchVideoToTheEnd();
    EXPECT_TRUE(card->isWatchAds);
    EXPECT_FALSE(card->isClick) << "the watching tap does not flip";
    EXPECT_TRUE(card->backOpen->activeSelf());
    EXPECT_FALSE(card->backLock->activeSelf());
    // The first tap was spent on the video, so the flip needs one of its own.
    TapCard(kAdsCard);
    EXPECT_TRUE(card->isClick);
}

TEST_F(CardPage, AnAdsCardStaysLockedWhenTheVideoIsClosedEarly) {
    Finish(true, true);
    ShowCards();
    WaitForVideo();
    CardPrize* card = Card(kAdsCard);
    TapCard(kAdsCard);
    // Closing halfway means that the video was shown but not finished, which must not count as
    // watched.
    Seconds(kVideoLength / 2);
    Network().PressClose();
    Seconds(1);
    EXPECT_FALSE(card->isWatchAds);
    EXPECT_TRUE(card->backLock->activeSelf());
}

TEST_F(CardPage, AnAdsCardWithoutAVideoSaysSoInAToast) {
    // Comes before the page is built, so no video is ready when the card is tapped.
    NoVideos();
    Finish(true, true);
    ShowCards();
    CardPrize* card = Card(kAdsCard);
    TapCard(kAdsCard);
    Tips* toast = engine::GameObject::FindObjectOfType<Tips>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->contentText()->text, "Ads No Fill");
    EXPECT_EQ(toast->gameObject().GetComponentInParent<UIFinish>(), panel) << "shown over the results";
    EXPECT_FALSE(card->isClick);
    EXPECT_FALSE(card->isWatchAds);
}

TEST_F(CardPage, TheNoVideoToastSpeaksTheRunsLanguage) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"English", "Ads No Fill"},           {"ChineseSimplified", "广告无填充"},
        {"ChineseTraditional", "廣告無填充"}, {"Japanese", "記入なしの広告"},
        {"Portuguese", "Sem Preenchimento"},
    };
    for (const auto& [language, text] : cases) {
        // Lives for one pass of the loop, so each language is in force only while its own text is
        // checked.
        localization_test::UseLanguage use(language);
        EXPECT_EQ(CardPrize::NoFillText(), text) << language;
    }
}

TEST_F(CardPage, ACardWithFallingOddsIsRefusedNamingTheFile) {
    // The thresholds are cumulative, so grendaPercent at 300 after cashPercent at 600 would leave
    // grenades a band that ends before it begins.
    const nlohmann::json broken = {
        {"name", "Card"},
        {"components",
         {{{"type", "CardPrize"}, {"cashPercent", 600}, {"grendaPercent", 300}, {"healthPercent", 900}}}}};
    try {
        engine::PrefabLoader::Instantiate(broken, "cards/Broken.json", scene(), nullptr, nullptr, nullptr);
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        // The message has to name both the file and a threshold field, so that whoever edits the
        // content can find the mistake.
        EXPECT_NE(message.find("cards/Broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Percent"), std::string::npos) << message;
    }
}

}  // namespace
