/*
 * Drives the one shared rate prompt through its public calls and checks which answer reaches the
 * caller. A fixture hands the prompt a callback that appends answers to a vector, so the tests
 * read results from that vector, from the prompt's history and from its showing state. Because the
 * prompt outlives a single test, the fixture resets it on both sides. Most checks need no world;
 * the last builds one, finds the dialog's objects and clicks a star.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/RatePrompt.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"

namespace {

using engine::RatePrompt;

class RatePromptTest : public ::testing::Test {
protected:
    // Without this reset, answers or a dialog left by earlier code would break the exact counts of
    // History() and TimesShown().
    RatePromptTest() { prompt.Reset(); }
    ~RatePromptTest() override { prompt.Reset(); }

    RatePrompt& prompt = RatePrompt::Instance();
    std::vector<RatePrompt::Answer> heard;
    RatePrompt::Callback Record() {
        // The callback captures the fixture, so the destructor's Reset() runs while the vector it
        // writes to still exists.
        return [this](const RatePrompt::Answer& a) { heard.push_back(a); };
    }
};

struct StarsCase {
    int stars;
    RatePrompt::Choice choice;
};

class RatePromptStars : public RatePromptTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(RatePromptStars, FourOrFiveStarsOpenTheStoreFewerAMail) {
    ASSERT_TRUE(prompt.Show("Skirmish", Record()));
    EXPECT_TRUE(prompt.IsShowing());
    EXPECT_TRUE(heard.empty()) << "the player has not answered yet";
    EXPECT_TRUE(prompt.Rate(GetParam().stars));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].choice, GetParam().choice);
    EXPECT_EQ(heard[0].stars, GetParam().stars);
    EXPECT_FALSE(prompt.IsShowing());
    ASSERT_EQ(prompt.History().size(), 1u);
    EXPECT_EQ(prompt.History()[0].answer, heard[0]);
}

INSTANTIATE_TEST_SUITE_P(RatePrompt, RatePromptStars,
                         ::testing::Values(StarsCase{1, RatePrompt::Choice::SentMail},
                                           StarsCase{3, RatePrompt::Choice::SentMail},
                                           StarsCase{4, RatePrompt::Choice::OpenedStore},
                                           StarsCase{5, RatePrompt::Choice::OpenedStore}));

TEST_F(RatePromptTest, OneDialogAtATimeAndEachAnswerHeardOnce) {
    ASSERT_TRUE(prompt.Show("Skirmish", Record()));
    EXPECT_FALSE(prompt.Show("Skirmish", Record())) << "a second dialog over the first";
    // Ratings run from 1 to 5. A refused rating leaves the dialog open, which is why Close() still
    // succeeds afterwards.
    EXPECT_FALSE(prompt.Rate(0));
    EXPECT_FALSE(prompt.Rate(6));
    EXPECT_TRUE(prompt.Close());
    EXPECT_FALSE(prompt.Close());
    EXPECT_FALSE(prompt.Rate(5));
    // Two Show calls passed a callback, but the refused one adds no answer.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].choice, RatePrompt::Choice::Closed);
    EXPECT_EQ(prompt.TimesShown(), 1);
}

TEST_F(RatePromptTest, TheTestHookAnswersTheNextDialogAtOnce) {
    prompt.AnswerNextWith(RatePrompt::AnswerForStars(2));
    ASSERT_TRUE(prompt.Show("Skirmish", Record()));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].choice, RatePrompt::Choice::SentMail);
    EXPECT_FALSE(prompt.IsShowing());
    // Only the next one.
    ASSERT_TRUE(prompt.Show("Skirmish", Record()));
    EXPECT_TRUE(prompt.IsShowing());
}

TEST_F(RatePromptTest, InARunningWorldTheDialogIsOnScreenAndItsButtonsAnswer) {
    // The world must exist before Show, as the dialog's objects live in its persistent scene.
    engine::World world;
    ASSERT_TRUE(prompt.Show("Skirmish", Record()));
    engine::GameObject* view = prompt.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(&view->scene(), &world.PersistentScene()) << "a scene change must not cut the dialog";
    engine::GameObject* five = engine::GameObject::Find("RatePrompt/Panel/Button_Star5");
    ASSERT_NE(five, nullptr);
    engine::PointerEventData click;
    five->GetComponent<engine::Button>()->OnPointerClick(click);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].choice, RatePrompt::Choice::OpenedStore);
    // The click delivers the answer at once; the view is checked after one step.
    world.Step(1.f / 60);
    EXPECT_EQ(prompt.View(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("RatePrompt"), nullptr);
}

}  // namespace
