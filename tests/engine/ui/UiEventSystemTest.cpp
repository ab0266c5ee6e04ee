/*
 * Drives the UI event system with presses, moves and releases at screen points and checks which
 * object is hit, which handlers run and in what order. The Routing tests share one screen and
 * mostly ask the raycast alone. The others play whole gestures, keyed by a pointer id, and read
 * the outcome from click counters, control states or a log that EventRecorder components write as
 * "object:event". A finger's gesture must begin with its down, as its moves and releases do
 * nothing before that; the mouse can hover without one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Turns a miss into "-", so that a null hit can stand in a table of names.
std::string NameOf(GameObject* g) {
    return g ? g->name : "-";
}

// One screen with a corner for each routing rule.
class Routing : public uitest::UiScene {
protected:
    // The names and rects here are the other half of the case table in TopMostRaycastTargetIsHit,
    // and the other Routing tests probe them too, so moving a rect means moving its points.
    void SetUp() override {
        // Created first but sorted above the main canvas.
        GameObject* overlay = MakeCanvas("Overlay", 5);
        // L and M have the same rect, so only the sort order, 5 against 0, decides between them.
        MakeButton("L", overlay, 1100, 0, 100, 100);

        GameObject* main = MakeCanvas("Main", 0);
        MakeButton("M", main, 1100, 0, 100, 100);

        // Later siblings draw over earlier ones.
        MakeButton("A", main, 0, 0, 150, 100);
        // A covers x 0 to 150 and B covers 100 to 200; the overlap is probed at x = 125.
        MakeButton("B", main, 100, 0, 100, 100);

        // Graphics that do not take pointers do not shield what is below.
        MakeButton("C", main, 250, 0, 100, 100);
        GameObject* overlayImage = MakeScreenRect("Glow", main, 250, 0, 100, 100);
        overlayImage->AddComponent<Image>()->raycastTarget = false;
        GameObject* caption = MakeScreenRect("Caption", main, 250, 0, 100, 100);
        // Only the text is set, so the case for C also shows that a label with default settings
        // takes no pointers.
        caption->AddComponent<Text>()->text = "Play";

        // A group that lets pointers through.
        MakeButton("D", main, 400, 0, 100, 100);
        GameObject* passThrough = MakeScreenRect("PassThrough", main, 400, 0, 100, 100);
        // The setting reaches the children: E is a button lying right over D, and it is passed
        // over as well.
        passThrough->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        MakeButton("E", passThrough, 0, 0, 100, 100);

        // A masked list whose row hangs below the viewport, over a background button.
        MakeButton("G", main, 550, 0, 200, 200);
        // The viewport is half as high as F. At (650, 50) F is hit; at (650, 150) it is clipped
        // away and the hit goes to G behind it.
        GameObject* viewport = MakeScreenRect("Viewport", main, 550, 0, 200, 100);
        viewport->AddComponent<RectMask2D>();
        MakeButton("F", viewport, 0, 0, 200, 200);

        // Inactive objects and disabled graphics take nothing.
        MakeButton("I", main, 800, 0, 100, 100);
        MakeButton("H", main, 800, 0, 100, 100)->gameObject().SetActive(false);
        MakeButton("K", main, 950, 0, 100, 100);
        // The object stays active and keeps its Button, but without an enabled graphic J is not
        // hit, and K below it is.
        MakeButton("J", main, 950, 0, 100, 100)->gameObject().GetComponent<Image>()->SetEnabled(false);

        // The hit is the graphic's own object, even when its parent handles the events.
        Button* n = MakeButton("N", main, 0, 200, 200, 100);
        MakeScreenRect("NIcon", &n->gameObject(), 10, 10, 50, 50)->AddComponent<Image>();
    }
};

// One probe of the screen: expected is the name of the topmost hit, or "-" for none, and rule is
// printed when the check fails.
struct HitCase {
    const char* rule;
    Vector2 point;
    const char* expected;
};

TEST_F(Routing, TopMostRaycastTargetIsHit) {
    const std::vector<HitCase> cases = {
        {"only A", {50, 50}, "A"},
        {"B drawn over A", {125, 50}, "B"},
        {"only B", {175, 50}, "B"},
        {"non-raycast image and label over C", {300, 50}, "C"},
        {"group without blocksRaycasts over D", {450, 50}, "D"},
        {"row inside the viewport", {650, 50}, "F"},
        {"row clipped below the viewport", {650, 150}, "G"},
        {"inactive H over I", {850, 50}, "I"},
        {"disabled image of J over K", {1000, 50}, "K"},
        {"higher sort order wins though created first", {1150, 50}, "L"},
        {"child graphic of a button", {30, 230}, "NIcon"},
        {"parent button around its child", {150, 250}, "N"},
        {"empty screen", {640, 600}, "-"},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(NameOf(events->Raycast(c.point)), c.expected) << c.rule;
        // Asking by point must agree with the raycast: it is over the UI exactly when something is
        // hit.
        EXPECT_EQ(events->IsPointerOverUi(c.point), std::string(c.expected) != "-") << c.rule;
    }
}

// The first point compares two canvases, where L's higher sort order puts it ahead of M. The
// second compares siblings in one canvas, where the later B comes ahead of A.
TEST_F(Routing, RaycastAllListsHitsTopMostFirst) {
    std::vector<std::string> names;
    for (GameObject* g : events->RaycastAll({1150, 50})) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"L", "M"}));
    names.clear();
    for (GameObject* g : events->RaycastAll({125, 50})) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
}

// The point lies on NIcon, which spans (10, 210) to (60, 260) and has no click handler of its own,
// so the click must climb to its parent N.
TEST_F(Routing, ClickOnChildGraphicReachesTheButtonAbove) {
    int clicks = 0;
    GameObject::Find("N")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(0, {30, 230});
    EXPECT_EQ(clicks, 1);
}

// One finger's gesture with the clicks each button should count. An empty path means that no move
// is sent between press and release.
struct ClickCase {
    const char* name;
    Vector2 press;
    std::vector<Vector2> path;
    Vector2 release;
    int clicksA, clicksB;
    // googletest finds this through argument-dependent lookup and prints the case name instead of
    // the raw bytes.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class Clicks : public uitest::UiScene, public ::testing::WithParamInterface<ClickCase> {};

// Only the targets under the press and the release decide a click; what the finger crosses in
// between does not count.
TEST_P(Clicks, ClickNeedsDownAndUpOnTheSameTarget) {
    const ClickCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton("A", canvas, 100, 100, 100, 100)->onClick.AddListener([&] { ++a; });
    MakeButton("B", canvas, 300, 100, 100, 100)->onClick.AddListener([&] { ++b; });
    events->PointerDown(3, c.press);
    for (Vector2 p : c.path) events->PointerMove(3, p);
    events->PointerUp(3, c.release);
    EXPECT_EQ(a, c.clicksA);
    EXPECT_EQ(b, c.clicksB);
}

// WanderOffAndBack goes over to B and returns to A at (160, 160) for one click on A, so travel
// alone does not cost a button its click. The lambda makes the name part of the test's name, so
// names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(ClickCase{"DownUpOnA", {150, 150}, {}, {150, 150}, 1, 0},
                      ClickCase{"DownOnAUpOnB", {150, 150}, {}, {350, 150}, 0, 0},
                      ClickCase{"DownOnBUpOnA", {350, 150}, {}, {150, 150}, 0, 0},
                      ClickCase{"WanderOffAndBack", {150, 150}, {{350, 150}, {160, 160}}, {160, 160}, 1, 0},
                      ClickCase{"ReleaseOverNothing", {150, 150}, {}, {700, 500}, 0, 0},
                      ClickCase{"PressOverNothingUpOnA", {700, 500}, {}, {150, 150}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using PointerEvents = uitest::UiScene;

// Source and Target write to one log, so the order of events between the two objects is checked
// and not just the order within each.
TEST_F(PointerEvents, DragSequenceGoesBeginDragDropEndDrag) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* source = MakeScreenRect("Source", canvas, 100, 100, 100, 100);
    source->AddComponent<Image>();
    auto* sourceRec = source->AddComponent<uitest::EventRecorder>(&log);
    GameObject* target = MakeScreenRect("Target", canvas, 400, 100, 100, 100);
    target->AddComponent<Image>();
    auto* targetRec = target->AddComponent<uitest::EventRecorder>(&log);

    events->PointerDown(0, {150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Source:enter", "Source:down", "Source:initDrag"}));
    log.clear();
    events->PointerMove(0, {155, 150});  // within the drag threshold
    EXPECT_TRUE(log.empty());
    // At 20 pixels from the press the threshold is passed, and this one move sends both beginDrag
    // and the first drag. The next move updates the hover first, Source:exit then Target:enter,
    // and only then sends the drag, still to Source.
    events->PointerMove(0, {170, 150});
    events->PointerMove(0, {450, 150});
    events->PointerUp(0, {450, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Source:beginDrag", "Source:drag", "Source:exit", "Target:enter",
                                             "Source:drag", "Source:up", "Target:drop", "Source:endDrag",
                                             "Target:exit"}));

    // Source's record ends with drag, up, endDrag, so the third from the end is the second drag.
    // Its delta counts from the previous move, 450 - 170 = 280, and not from the press.
    const PointerEventData& lastDrag = sourceRec->received[sourceRec->received.size() - 3];
    EXPECT_EQ(lastDrag.delta, Vector2(280, 0));
    // Target receives enter, drop and exit, which makes index 1 the drop.
    ASSERT_EQ(targetRec->received.size(), 3u);
    const PointerEventData& drop = targetRec->received[1];
    EXPECT_EQ(drop.pointerId, 0);
    EXPECT_EQ(drop.position, Vector2(450, 150));
    EXPECT_EQ(drop.pressPosition, Vector2(150, 150));
    EXPECT_EQ(drop.pointerDrag.Get(), source);
    // The drop arrives before endDrag, while the drag is still marked as running and pointerDrag
    // still names the source.
    EXPECT_TRUE(drop.dragging);
    // A lifted finger leaves no pointer state behind, so the checks above read the recorded events
    // instead.
    EXPECT_EQ(events->GetPointer(0), nullptr);
}

// Press and release both fall on Handle, which would make a click, but the move of 100 pixels has
// begun a drag and that rules the click out. Handle is both the dragged object and the one under
// the pointer, so it receives its own drop.
TEST_F(PointerEvents, DraggedObjectDroppedOnItselfGetsTheDropAndNoClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* handle = MakeScreenRect("Handle", canvas, 100, 100, 300, 100);
    handle->AddComponent<Image>();
    handle->AddComponent<uitest::EventRecorder>(&log);
    events->PointerDown(0, {150, 150});
    events->PointerMove(0, {250, 150});
    events->PointerUp(0, {250, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Handle:enter", "Handle:down", "Handle:initDrag",
                                             "Handle:beginDrag", "Handle:drag", "Handle:up", "Handle:drop",
                                             "Handle:endDrag", "Handle:exit"}));
}

// A cancel still sends up, endDrag and exit, so a handler can wind down what it began. It sends no
// drop, although the pointer is still over Handle.
TEST_F(PointerEvents, CancelEndsTheDragWithoutDropOrClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* handle = MakeScreenRect("Handle", canvas, 100, 100, 300, 100);
    handle->AddComponent<Image>();
    handle->AddComponent<uitest::EventRecorder>(&log);
    events->PointerDown(0, {150, 150});
    events->PointerMove(0, {250, 150});
    log.clear();
    events->PointerCancel(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Handle:up", "Handle:endDrag", "Handle:exit"}));
}

// Hover covers the hit object and its parent. Going from Card onto its child Badge enters Badge
// without leaving Card, so Card:enter shows up once over the four moves.
TEST_F(PointerEvents, MouseHoverEntersAndExitsTheChainOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* card = MakeScreenRect("Card", canvas, 100, 100, 300, 300);
    card->AddComponent<Image>();
    card->AddComponent<uitest::EventRecorder>(&log);
    GameObject* badge = MakeScreenRect("Badge", card, 10, 10, 50, 50);
    badge->AddComponent<Image>();
    badge->AddComponent<uitest::EventRecorder>(&log);
    const int mouse = UiEventSystem::kMousePointerId;

    events->PointerMove(mouse, {50, 50});
    events->PointerMove(mouse, {300, 300});
    // Badge spans (110, 110) to (160, 160), so this point is on it, while (300, 300) is on Card
    // alone and (50, 50) on nothing.
    events->PointerMove(mouse, {130, 130});
    events->PointerMove(mouse, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Card:enter", "Badge:enter", "Badge:exit"}));
    log.clear();
    // The mouse still hovers after a click; a finger would leave.
    events->PointerDown(mouse, {300, 300});
    events->PointerUp(mouse, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Card:down", "Card:initDrag", "Card:up", "Card:click"}));
    EXPECT_TRUE(events->IsPointerOverUi(mouse));
    log.clear();
    events->PointerMove(mouse, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Card:exit"}));
    EXPECT_FALSE(events->IsPointerOverUi(mouse));
}

// A finger's state begins with its down. A move or release without one must neither reach the card
// under it nor create a pointer.
TEST_F(PointerEvents, FingerThatNeverWentDownIsIgnored) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* card = MakeScreenRect("Card", canvas, 100, 100, 300, 300);
    card->AddComponent<Image>();
    card->AddComponent<uitest::EventRecorder>(&log);
    events->PointerMove(4, {150, 150});
    events->PointerUp(4, {150, 150});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events->GetPointer(4), nullptr);
}

// The events of fingers 7 and 8 are interleaved, so state leaking from one pointer to the other
// would show in the button or the slider.
TEST_F(PointerEvents, TwoFingersOperateTwoControlsAtOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    int fires = 0;
    Button* fire = MakeButton("Fire", canvas, 1000, 500, 150, 150);
    fire->onClick.AddListener([&] { ++fires; });

    GameObject* sliderObj = MakeScreenRect("Slider", canvas, 100, 500, 400, 40);
    sliderObj->AddComponent<Image>();
    auto* slider = sliderObj->AddComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    events->PointerDown(7, {1075, 575});
    // This is the slider's left end, which stands for 0. The press reports no change, as the
    // expected values begin with 0.5.
    events->PointerDown(8, {100, 520});
    EXPECT_TRUE(events->IsPointerOverUi(7));
    EXPECT_TRUE(events->IsPointerOverUi(8));
    EXPECT_EQ(fire->currentState(), Selectable::State::Pressed);

    // The slider spans x 100 to 500, so this gives (300 - 100) / 400 = 0.5, and the later move to
    // 400 gives 0.75.
    events->PointerMove(8, {300, 520});
    events->PointerMove(7, {1080, 580});  // a finger on a button wobbles a little
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Lifting finger 7 clicks the button and ends only its own press; finger 8 keeps its hold on
    // the slider.
    events->PointerUp(7, {1080, 580});
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(events->IsPointerOverUi(7));
    EXPECT_TRUE(events->IsPointerOverUi(8));

    events->PointerMove(8, {400, 520});
    events->PointerUp(8, {400, 520});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.75f}));
    EXPECT_EQ(fires, 1);

    // A finger that is down on empty screen does not count as over the UI.
    events->PointerDown(9, {640, 300});
    EXPECT_FALSE(events->IsPointerOverUi(9));
}

// Presses are kept per finger. Lifting the first sends its click but leaves the button pressed for
// the second, whose own release makes the second click.
TEST_F(PointerEvents, ButtonHeldByTwoFingersStaysPressedUntilBothLift) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Jump", canvas, 100, 100, 200, 200);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    events->PointerDown(1, {150, 150});
    events->PointerDown(2, {250, 250});
    events->PointerUp(1, {150, 150});
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    events->PointerUp(2, {250, 250});
    EXPECT_NE(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(clicks, 2);
}

// The selection is made by a press and outlasts the release, so the button rests in Selected and
// not in Normal. A tap that hits nothing then clears it.
TEST_F(PointerEvents, PressingElsewhereClearsTheSelection) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, 100, 100, 100, 100);
    events->PointerDown(0, {150, 150});
    events->PointerUp(0, {150, 150});
    EXPECT_EQ(events->currentSelectedGameObject(), &a->gameObject());
    EXPECT_EQ(a->currentState(), Selectable::State::Selected);
    Tap(0, {600, 600});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(a->currentState(), Selectable::State::Normal);
}

// The finger outlives the object it pressed. Its release comes after the destroy and a world step,
// and must neither click nor fail; the raycast no longer finds the button either.
TEST_F(PointerEvents, DestroyedPressTargetIsForgotten) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, 100, 100, 100, 100);
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    events->PointerDown(0, {150, 150});
    Destroy(&a->gameObject());
    world.Step(0.016f);
    events->PointerUp(0, {150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->IsPointerOverUi({150, 150}));
}

}  // namespace
