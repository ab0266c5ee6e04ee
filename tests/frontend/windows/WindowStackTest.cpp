/*
 * Drives UIMainController through sequences of pushes and pops and checks the result on its two
 * stacks, one for main windows and one for popups. The fixture gives the window types recording
 * templates, so each hook call lands in one shared log that is compared in exact order. Calls
 * change the stacks and the layers at once, while a closing window stays visible until its
 * animation is over, so tests either check straight after a call or advance the Menu's clock
 * first. Later tests cover drawing order within a layer, refused and empty pops, and the timing of
 * the closing animation.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "RecordingWindow.h"
#include "engine/anim/Animator.h"

using namespace windowstest;

namespace {

constexpr UIType A = UIType::ShopPlane;
constexpr UIType B = UIType::Setting;
constexpr UIType C = UIType::LeaderBoard;
constexpr UIType Free = UIType::FreeRewardPlane;
constexpr UIType Reward = UIType::RecieveRewardPlane;
constexpr UIType Draw = UIType::LuckDrawPlane;
// A window without an animation.
constexpr UIType Still = UIType::CharacterPlane;

// Every window of these tests records its hooks; all but Still have the opening and closing
// animation the game's windows have.
class RecordedWindows : public ScratchWindows {
protected:
    void SetUp() override {
        ScratchWindows::SetUp();
        Write("UIInterface/windows.json", R"({"windows": {
            "ShopPlane": "Rec", "Setting": "Rec", "LeaderBoard": "Rec", "FreeRewardPlane": "Rec",
            "RecieveRewardPlane": "Rec", "LuckDrawPlane": "Rec", "CharacterPlane": "RecStill"}})");
        // The state's speed is multiplied by the IS parameter, so 1 plays the 0.667 s clip
        // forwards and -1 plays it backwards.
        Write("UIInterface/Rec.json", R"({"name": "Rec", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Animator", "states": [{"name": "Idle", "length": 0.667, "speedParameter": "IS"}],
             "parameters": {"floats": {"IS": 1}}},
            {"type": "RecordingWindow", "animator": "."}]})");
        Write("UIInterface/RecStill.json", R"({"name": "RecStill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "RecordingWindow"}]})");
        // The log is shared by all recording windows and outlives a test, so entries of an earlier
        // test have to go first.
        RecordingWindow::Log().clear();
    }
};

struct Op {
    enum Kind { Push, Pop, HttpPush, HttpPop } kind;
    // Stays UnKnown for the two pops, which act on the top of their stack and take no type.
    UIType type = UIType::UnKnown;
};
Op Push(UIType t) {
    return {Op::Push, t};
}
Op Pop() {
    return {Op::Pop};
}
Op HttpPush(UIType t) {
    return {Op::HttpPush, t};
}
Op HttpPop() {
    return {Op::HttpPop};
}

void Apply(UIMainController& c, const Op& op) {
    switch (op.kind) {
        case Op::Push:
            c.Push(op.type);
            break;
        case Op::Pop:
            c.Pop();
            break;
        case Op::HttpPush:
            c.HttpPush(op.type);
            break;
        case Op::HttpPop:
            c.HttpPop();
            break;
    }
}

std::string Name(UIType t) {
    return std::string(UITypeName(t));
}

}  // namespace

// What the stacks, the layers, the hooks and the home view look like after a sequence of calls,
// once every closing animation is over.
TEST_F(RecordedWindows, StacksLayersAndHooksFollowPushAndPop) {
    // The two lists of windows differ in strictness. A type missing from `layers` is simply not
    // checked, but a type missing from `shown` must be hidden. `hooks` is the complete log, in
    // order.
    struct Case {
        const char* what;
        std::vector<Op> ops;
        std::vector<UIType> windowStack;
        std::vector<UIType> httpWindowStack;
        std::vector<std::string> hooks;
        std::map<UIType, std::string> layers;
        std::vector<UIType> shown;
        bool mainPlaneShown;
    };
    // A main window gets Exit when another covers it and Enter when it is uncovered; popups get
    // neither, and they cause neither in the main window below. Going back down the stack uncovers
    // each window in turn: with A, B, C open, pushing A logs C Disable, B Enter, B Disable, A
    // Enter. The home view shows exactly when the main stack is empty, whatever popups are open.
    const std::vector<Case> cases = {
        {"push A, push B: A stays visible behind B",
         {Push(A), Push(B)},
         {A, B},
         {},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable"},
         {{A, "UIRootBack"}, {B, "UIRootFront"}},
         {A, B},
         false},
        {"push A, push B, pop: A comes back to the front",
         {Push(A), Push(B), Pop()},
         {A},
         {},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable", "Setting:Disable", "ShopPlane:Enter"},
         {{A, "UIRootFront"}},
         {A},
         false},
        {"push A, pop: the home view again, no enter",
         {Push(A), Pop()},
         {},
         {},
         {"ShopPlane:Enable", "ShopPlane:Disable"},
         {},
         {},
         true},
        {"push A, push B, push A: B closes, A once on top",
         {Push(A), Push(B), Push(A)},
         {A},
         {},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable", "Setting:Disable", "ShopPlane:Enter"},
         {{A, "UIRootFront"}},
         {A},
         false},
        {"push A, B, C, then A: the windows above close one by one",
         {Push(A), Push(B), Push(C), Push(A)},
         {A},
         {},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable", "Setting:Exit", "LeaderBoard:Enable",
          "LeaderBoard:Disable", "Setting:Enter", "Setting:Disable", "ShopPlane:Enter"},
         {{A, "UIRootFront"}},
         {A},
         false},
        {"push A, push B, pop, pop: back home",
         {Push(A), Push(B), Pop(), Pop()},
         {},
         {},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable", "Setting:Disable", "ShopPlane:Enter",
          "ShopPlane:Disable"},
         {},
         {},
         true},
        {"free reward, then the reward notice: only the notice remains",
         {HttpPush(Free), HttpPush(Reward)},
         {},
         {Reward},
         {"FreeRewardPlane:Enable", "FreeRewardPlane:Disable", "RecieveRewardPlane:Enable"},
         {{Reward, "UIRootHelp"}},
         {Reward},
         true},
        {"the reward notice with no popup open",
         {HttpPush(Reward)},
         {},
         {Reward},
         {"RecieveRewardPlane:Enable"},
         {{Reward, "UIRootHelp"}},
         {Reward},
         true},
        {"a reward notice replaces the one before",
         {HttpPush(Reward), HttpPush(Reward)},
         {},
         {Reward},
         {"RecieveRewardPlane:Enable", "RecieveRewardPlane:Disable", "RecieveRewardPlane:Enable"},
         {{Reward, "UIRootHelp"}},
         {Reward},
         true},
        {"two other popups stack",
         {HttpPush(Free), HttpPush(Draw)},
         {},
         {Free, Draw},
         {"FreeRewardPlane:Enable", "LuckDrawPlane:Enable"},
         {{Free, "UIRootHelp"}, {Draw, "UIRootHelp"}},
         {Free, Draw},
         true},
        {"a popup pushed again closes those above it",
         {HttpPush(Free), HttpPush(Draw), HttpPush(Free)},
         {},
         {Free},
         {"FreeRewardPlane:Enable", "LuckDrawPlane:Enable", "LuckDrawPlane:Disable"},
         {},
         {Free},
         true},
        {"popups leave the main windows alone",
         {Push(A), HttpPush(Free), HttpPop()},
         {A},
         {},
         {"ShopPlane:Enable", "FreeRewardPlane:Enable", "FreeRewardPlane:Disable"},
         {{A, "UIRootFront"}},
         {A},
         false},
        {"a popup over two main windows",
         {Push(A), Push(B), HttpPush(Draw)},
         {A, B},
         {Draw},
         {"ShopPlane:Enable", "ShopPlane:Exit", "Setting:Enable", "LuckDrawPlane:Enable"},
         {{A, "UIRootBack"}, {B, "UIRootFront"}, {Draw, "UIRootHelp"}},
         {A, B, Draw},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, since the expected hooks list only what this row's calls cause.
        RecordingWindow::Log().clear();
        Menu menu;
        UIMainController* controller = menu.Open();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(menu.MainPlaneShown()) << "the stacks start empty with the home view showing";
        for (const Op& op : c.ops) {
            Apply(*controller, op);
            // Two frames are far less than the 0.667 s clip, so the next call arrives while the
            // previous window is still opening or closing. The rows therefore also cover calls
            // that interrupt an animation.
            menu.Frames(2);
        }
        // Longer than the 0.667 s closing animation, so closed windows are hidden by the time
        // `shown` is checked.
        menu.Seconds(1);
        EXPECT_EQ(controller->windowStack(), c.windowStack);
        EXPECT_EQ(controller->httpWindowStack(), c.httpWindowStack);
        // The current type is the top of the main stack and ignores popups: with A and B open
        // under the popup Draw it is B. An empty stack gives UnKnown.
        EXPECT_EQ(controller->GetCurrentUIType(),
                  c.windowStack.empty() ? UIType::UnKnown : c.windowStack.back());
        EXPECT_EQ(RecordingWindow::Log(), c.hooks);
        for (const auto& [type, layer] : c.layers) EXPECT_EQ(menu.LayerOf(type), layer) << Name(type);
        for (UIType t : {A, B, C, Free, Reward, Draw}) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), t) != c.shown.end();
            EXPECT_EQ(menu.Shown(t), expected) << Name(t);
        }
        EXPECT_EQ(menu.MainPlaneShown(), c.mainPlaneShown);
    }
}

// The layer draws its last child on top: the window that comes back to the front must be above
// the one still closing there.
TEST_F(RecordedWindows, TheWindowComingBackIsDrawnOverTheOneClosing) {
    Menu menu;
    UIMainController* controller = menu.Open();
    controller->Push(A);
    controller->Push(B);
    controller->Pop();
    engine::Transform& front = controller->uiRootFrontMain->transform();
    // No frame has run since the pop, so the front layer holds both A, already moved back, and B,
    // still playing its closing animation.
    ASSERT_EQ(front.ChildCount(), 2);
    EXPECT_EQ(front.GetChild(1), &menu.Holder(A)->transform());
    EXPECT_TRUE(menu.Shown(B)) << "still closing";
    menu.Seconds(1);
    EXPECT_FALSE(menu.Shown(B));
    // Covered windows keep their place behind; the newest main window is the last child.
    controller->Push(C);
    // The last index is worked out from the child count, so the check holds whether or not B's
    // hidden holder is still a child of this layer.
    EXPECT_EQ(front.GetChild(front.ChildCount() - 1), &menu.Holder(C)->transform());
}

// A closing popup moves behind the others of its layer (to child position 1), so the one it
// uncovers is drawn over its closing animation.
TEST_F(RecordedWindows, AClosingPopupIsDrawnBehindTheOthers) {
    Menu menu;
    UIMainController* controller = menu.Open();
    // Setting, a main window in the other tests, serves as a popup here: the call decides the
    // stack, not the type. The children are now Free at 0, Draw at 1 and B at 2.
    for (UIType t : {Free, Draw, B}) controller->HttpPush(t);
    engine::Transform& help = controller->uiRootHelp->transform();
    ASSERT_EQ(help.ChildCount(), 3);
    EXPECT_EQ(help.GetChild(2), &menu.Holder(B)->transform());
    controller->HttpPop();
    EXPECT_TRUE(menu.Shown(B)) << "still closing";
    // B has moved from 2 to 1, which pushes Draw up from 1 to 2 and leaves Free at 0.
    EXPECT_EQ(help.GetChild(1), &menu.Holder(B)->transform());
    EXPECT_EQ(help.GetChild(2), &menu.Holder(Draw)->transform());
}

TEST_F(RecordedWindows, ClosingAMainWindowWithNoneOpenIsRefused) {
    Menu menu;
    UIMainController* controller = menu.Open();
    EXPECT_THROW(controller->Pop(), std::logic_error);
    controller->Push(A);
    controller->Pop();
    // No frame has passed since the last pop, so A is still closing. The refusal goes by the
    // stack, which is emptied at once, and not by what is still on screen.
    EXPECT_THROW(controller->Pop(), std::logic_error);
}

TEST_F(RecordedWindows, HttpPopCallsTheCallbackOnlyWhenNoPopupIsOpen) {
    struct Case {
        const char* what;
        std::vector<Op> before;
        bool callbackCalled;
        // What is left after the one HttpPop under test: of Free and Draw, only Free remains.
        std::vector<UIType> httpWindowStack;
    };
    const std::vector<Case> cases = {
        {"no popup open", {}, true, {}},
        {"a main window but no popup", {Push(A)}, true, {}},
        {"a popup open", {HttpPush(Free)}, false, {}},
        {"two popups open", {HttpPush(Free), HttpPush(Draw)}, false, {Free}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        UIMainController* controller = menu.Open();
        for (const Op& op : c.before) Apply(*controller, op);
        bool called = false;
        // The flag is read right after the call with no frame between, so the callback has to run
        // inside HttpPop itself.
        controller->HttpPop([&] { called = true; });
        EXPECT_EQ(called, c.callbackCalled);
        EXPECT_EQ(controller->httpWindowStack(), c.httpWindowStack);
    }
    Menu menu;
    menu.Open()->HttpPop();
    EXPECT_TRUE(menu.controller->httpWindowStack().empty()) << "no popup and no callback: nothing";
}

// Opening plays "Idle" forwards from its start; closing plays it backwards from its end and hides
// the holder 0.667 s later; a window without an animator hides at once.
TEST_F(RecordedWindows, TheCloseAnimationHidesTheHolderAfterItsDelay) {
    struct Case {
        const char* what;
        UIType type;
        // Reopening at 0.3 s falls inside the 0.667 s closing time, when a hide is still pending.
        double reopenAfter;  // seconds after closing; < 0: not reopened
        bool shownAt0_6;
        bool shownAt0_7;
        bool shownAt1_5;
    };
    const std::vector<Case> cases = {
        {"animated window", A, -1, true, false, false},
        {"window without an animator", Still, -1, false, false, false},
        {"opened again while closing", A, 0.3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        UIMainController* controller = menu.Open();
        controller->Push(c.type);
        UIBaseWindow* window = menu.Window(c.type);
        ASSERT_NE(window, nullptr);
        // Null for Still, whose template has no Animator. The checks come before any frame runs,
        // because the clip would already have moved on from 0.
        if (engine::Animator* a = window->animator.Get()) {
            EXPECT_EQ(a->GetFloat("IS"), 1);
            EXPECT_TRUE(a->IsInState("Idle"));
            EXPECT_EQ(a->NormalizedTime(), 0) << "played from its start";
        }
        // Lets the opening clip finish, so that the pop starts from a fully open window.
        menu.Seconds(1);
        controller->Pop();
        engine::Animator* a = window->animator.Get();
        if (a) {
            EXPECT_EQ(a->GetFloat("IS"), -1);
            EXPECT_EQ(a->NormalizedTime(), 1) << "played from its end";
        }
        std::map<int, bool> shownAtFrame;
        // At 60 frames a second 0.3 s is frame 18; adding 0.5 before the cast rounds to the
        // nearest frame, so a quotient just under 18 does not become 17. A value of -1 never
        // matches the loop counter, which starts at 1.
        const int reopenFrame = c.reopenAfter < 0 ? -1 : static_cast<int>(c.reopenAfter / kFrame + 0.5);
        for (int frame = 1; frame <= 90; ++frame) {
            menu.Frames(1);
            if (frame == 10 && a) {
                // The clip began at its end, 1, so any value below that means time is running
                // down.
                EXPECT_LT(a->NormalizedTime(), 1) << "the clip runs backwards";
            }
            if (frame == reopenFrame) controller->Push(c.type);
            // Recorded after the push, so frame 18 already sees the reopened window.
            shownAtFrame[frame] = menu.Shown(c.type);
        }
        // Frames 36, 42 and 90 stand for 0.6, 0.7 and 1.5 s, and the hide is due near frame 40.
        // The reopened window must still be shown at 42, which proves that the pending hide was
        // dropped, and at 90, which rules out a late one.
        EXPECT_EQ(shownAtFrame[36], c.shownAt0_6);
        EXPECT_EQ(shownAtFrame[42], c.shownAt0_7);
        EXPECT_EQ(shownAtFrame[90], c.shownAt1_5);
        // Holds for the reopened window too: pushing it again has to end the closing state, not
        // just keep the holder visible.
        EXPECT_FALSE(window->IsClosing());
    }
}
