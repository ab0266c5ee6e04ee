/*
 * Drives buttons, sliders, toggles, input fields and scroll lists with simulated pointer, wheel,
 * key and text input, and checks their state, listener calls and screen rects. The tests build
 * their widgets by hand on a canvas at scale 1, so test coordinates are screen pixels with the
 * origin at the upper left. Most checks follow the input directly, without a stepped frame; where
 * layout or a start-up check has to run first, the test forces a canvas update or steps the world.
 * The UTF-8 counting that the character limit rests on is tested here as well.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

using Widgets = uitest::UiScene;

TEST_F(Widgets, ButtonIgnoresClicksWhileNotInteractable) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeScreenRect("Panel", canvas, 0, 0, 500, 500);
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* b = MakeButton("Buy", panel, 100, 100, 100, 100);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    // Two separate locks are tried in turn, the button's own flag and then the group above it. One
    // shared click count shows that neither let a tap through.
    b->interactable = false;
    Tap(0, {150, 150});
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
    b->interactable = true;
    group->interactable = false;
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 0);
    // A group that ignores its parents is not held back by them.
    GameObject* inner = MakeScreenRect("Inner", panel, 0, 0, 500, 500);
    inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    // Inner fills the panel from its corner, so this button covers 300..400 on both axes and stays
    // clear of the first one.
    Button* c = MakeButton("Sell", inner, 300, 300, 100, 100);
    c->onClick.AddListener([&] { ++clicks; });
    Tap(0, {350, 350});
    EXPECT_EQ(clicks, 1);
    // With the panel's group open again the first button works. Inner lies over it but has no
    // graphic of its own, so it does not take the tap.
    group->interactable = true;
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, ButtonTintsItsImageByState) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Play", canvas, 100, 100, 100, 100);
    Image* img = b->gameObject().GetComponent<Image>();
    // The three colours differ, so a wrong state cannot pass for the right one.
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    b->selectedColor = {0.8f, 0.8f, 0.8f, 1};
    // Pointer events change the tint at once; no frame is stepped until the flag is set by code
    // further down.
    events->PointerMove(UiEventSystem::kMousePointerId, {150, 150});
    EXPECT_EQ(img->tint(), b->highlightedColor);
    events->PointerDown(UiEventSystem::kMousePointerId, {150, 150});
    EXPECT_EQ(img->tint(), b->pressedColor);
    events->PointerUp(UiEventSystem::kMousePointerId, {150, 150});
    EXPECT_EQ(img->tint(), b->highlightedColor);
    // The press also selected the button, so when the pointer leaves it falls back to the selected
    // colour and not to the normal one.
    events->PointerMove(UiEventSystem::kMousePointerId, {600, 600});
    EXPECT_EQ(img->tint(), b->selectedColor);
    b->interactable = false;
    world.Step(0.016f);  // state changes made by code show after the frame
    EXPECT_EQ(img->tint(), b->disabledColor);
}

TEST_F(Widgets, FailingClickListenerDoesNotStopTheOthers) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Play", canvas, 100, 100, 100, 100);
    int later = 0;
    // The throwing listener is added first, so the second one runs only if the exception is caught
    // between the two calls. It must not escape from Tap either.
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    b->onClick.AddListener([&] { ++later; });
    Tap(0, {150, 150});
    EXPECT_EQ(later, 1);
}

// One drag: press at pressX, move to dragX, both in screen pixels, and the value expected on the
// 0..10 range. The name becomes part of the gtest test name, so it must be unique and free of
// spaces and punctuation.
struct SliderCase {
    const char* name;
    Slider::Direction direction;
    bool wholeNumbers;
    float pressX, dragX;
    float expected;
    // Makes gtest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }
};

// UiScene derives from testing::Test without a parameter, so the parameter interface is mixed in
// separately.
class SliderDrag : public uitest::UiScene, public ::testing::WithParamInterface<SliderCase> {};

// A 0..10 slider 400 px wide from x = 100, with a fill and a 20 px handle in a sliding area.
TEST_P(SliderDrag, ValueFollowsTheFinger) {
    const SliderCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* root = MakeScreenRect("Slider", canvas, 100, 300, 400, 40);
    root->AddComponent<Image>();
    GameObject* fillArea = MakeScreenRect("Fill Area", root, 0, 0, 400, 40);
    GameObject* fill = MakeScreenRect("Fill", fillArea, 0, 0, 0, 0);
    fill->AddComponent<Image>();
    GameObject* handleArea = MakeScreenRect("Handle Slide Area", root, 0, 0, 400, 40);
    GameObject* handle = MakeScreenRect("Handle", handleArea, 0, 0, 20, 0);
    auto* hrt = handle->GetComponent<RectTransform>();
    // A centred pivot puts the middle of the handle on its anchor, which is the point the check at
    // the end compares with the value.
    hrt->pivot = {0.5f, 0.5f};
    hrt->anchoredPosition = {0, 0};
    handle->AddComponent<Image>();

    auto* slider = root->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = hrt;
    slider->SetDirection(c.direction);
    slider->SetWholeNumbers(c.wholeNumbers);
    // The range is widened before the value is set, since values are clamped to the range in
    // force.
    slider->SetMaxValue(10);
    slider->SetValueWithoutNotify(0);
    // A zero sizeDelta makes the fill exactly as wide as the span between its anchors, and the
    // width check below relies on that.
    fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};

    int notes = 0;
    slider->onValueChanged.AddListener([&](float) { ++notes; });
    // The handle starts at the zero end, around x = 100 or, from right to left, x = 500. The
    // presses all land on the bare track, so no grab offset enters into the value.
    events->PointerDown(0, {c.pressX, 320});
    events->PointerMove(0, {c.dragX, 320});
    events->PointerUp(0, {c.dragX, 320});
    EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
    // The press and the move can each change the value, so the exact number of calls is left open.
    EXPECT_GE(notes, 1);

    // The handle sits at the value and the fill reaches it.
    float t = slider->normalizedValue();
    // The handle is checked against the value, not the finger. With whole numbers the finger stops
    // at 255, but the value 4 puts the handle at 100 + 400 x 0.4 = 260.
    float handleX = c.direction == Slider::Direction::LeftToRight ? 100 + 400 * t : 500 - 400 * t;
    UiRect hr = hrt->GetScreenRect();
    EXPECT_NEAR(hr.x + hr.width / 2, handleX, 1e-3f);
    UiRect fr = fill->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(fr.width, 400 * t, 1e-3f);
}

using D = Slider::Direction;

// The track runs from 100 to 500, so from left to right the value is (x - 100) / 40: 300 gives 5,
// and 255 gives 3.875, which rounds to 4. From right to left it is (500 - x) / 40, so 200 gives
// 7.5. Positions beyond the track clamp to 0 or 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderDrag,
    ::testing::Values(SliderCase{"Middle", D::LeftToRight, false, 150, 300, 5},
                      SliderCase{"PastTheEndClamps", D::LeftToRight, false, 150, 900, 10},
                      SliderCase{"BeforeTheStartClamps", D::LeftToRight, false, 450, -50, 0},
                      SliderCase{"WholeNumbersRound", D::LeftToRight, true, 150, 255, 4},
                      SliderCase{"RightToLeft", D::RightToLeft, false, 110, 200, 7.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Widgets, SliderGrabbedByItsHandleDoesNotJump) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* root = MakeScreenRect("Slider", canvas, 100, 300, 400, 40);
    root->AddComponent<Image>();
    GameObject* area = MakeScreenRect("Area", root, 0, 0, 400, 40);
    GameObject* handle = MakeScreenRect("Handle", area, 0, 0, 40, 0);
    handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    handle->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    handle->AddComponent<Image>();
    auto* slider = root->AddComponent<Slider>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetValue(0.5f);  // handle centred on x = 300

    // The handle covers 280..320, and the press is 15 px right of its centre. That offset is kept
    // during the drag: the finger at 355 puts the centre at 340, and (340 - 100) / 400 = 0.6.
    // Without it the press alone would move the value to 0.5375.
    events->PointerDown(0, {315, 320});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    events->PointerMove(0, {355, 320});
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    events->PointerUp(0, {355, 320});
}

TEST_F(Widgets, SliderClampsValuesSetByCode) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* root = MakeScreenRect("Slider", canvas, 100, 300, 400, 40);
    // No fill or handle is set; the slider has to work without either.
    auto* slider = root->AddComponent<Slider>();
    slider->SetMaxValue(2);
    slider->SetMinValue(1);
    // Changing the range is enough to bring the value inside it; no SetValue call is needed.
    EXPECT_FLOAT_EQ(slider->value(), 1);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(7);
    // Clamped to 2 again, so nothing changes and the listener is not called. The -3 then becomes
    // 1, which leaves two entries in all.
    slider->SetValue(7);
    slider->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<float>{2, 1}));
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheckmark) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* t = MakeScreenRect("AutoFire", canvas, 100, 100, 60, 60);
    t->AddComponent<Image>();
    // The checkmark covers the whole toggle, so the tap point lies on this child as well, and the
    // click must still reach the toggle.
    GameObject* check = MakeScreenRect("Checkmark", t, 0, 0, 60, 60);
    auto* checkImage = check->AddComponent<Image>();
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = checkImage;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });

    // SetIsOnWithoutNotify skips the listeners but still updates the checkmark.
    EXPECT_EQ(checkImage->rendererAlpha(), 0);
    Tap(0, {130, 130});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(checkImage->rendererAlpha(), 1);
    Tap(0, {130, 130});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 2u);
}

// Holds a row of toggles in one group and a log of their changes in the order they were reported,
// such as "Blood0:off".
class ToggleGroups : public uitest::UiScene {
protected:
    std::vector<Toggle*> toggles;
    ToggleGroup* group = nullptr;
    std::vector<std::string> log;

    // Creates one toggle per entry of initial. The state is set before the toggle joins the group,
    // so the group does not interfere with it, and the listener is added last, so this setup stays
    // out of the log.
    void Build(bool allowSwitchOff, std::vector<bool> initial) {
        GameObject* canvas = MakeCanvas("Canvas");
        group = canvas->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (size_t i = 0; i < initial.size(); ++i) {
            GameObject* g =
                MakeScreenRect("Blood" + std::to_string(i), canvas, 100 + 100 * float(i), 100, 60, 60);
            g->AddComponent<Image>();
            auto* t = g->AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(initial[i]);
            t->SetGroup(group);
            // Copied into the lambda, so the listener does not depend on the object to know its
            // name.
            std::string name = g->name;
            t->onValueChanged.AddListener(
                [this, name](bool v) { log.push_back(name + (v ? ":on" : ":off")); });
            toggles.push_back(t);
        }
        world.Step(0.016f);  // the group checks its state when it starts
    }
    // Centre of toggle i: its left edge at 100 + 100 * i plus half of its 60 px width. Toggle 2 is
    // hit at (330, 130).
    Vector2 At(int i) const { return {130 + 100 * float(i), 130}; }
};

TEST_F(ToggleGroups, TurningOneOnTurnsTheOthersOffFirst) {
    Build(false, {true, false, false});
    Tap(0, At(2));
    // Order matters here: by the time a listener hears of the new toggle, the old one has already
    // reported off.
    EXPECT_EQ(log, (std::vector<std::string>{"Blood0:off", "Blood2:on"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(ToggleGroups, LastOneOnStaysOnUnlessSwitchOffIsAllowed) {
    Build(false, {false, true, false});
    Tap(0, At(1));
    EXPECT_TRUE(toggles[1]->isOn());
    // The refused click must not show up as an off and on pair either.
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleGroups, SwitchOffAllowedLeavesNoneOn) {
    Build(true, {false, true, false});
    Tap(0, At(1));
    EXPECT_TRUE(group->ActiveToggles().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Blood1:off"}));
}

// No tap is made. The step at the end of Build lets the group enforce its rule, and it picks the
// toggle that was added first.
TEST_F(ToggleGroups, GroupStartingWithNoneOnTurnsTheFirstOn) {
    Build(false, {false, false, false});
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

// A UTF-8 text with its length in UTF-16 units and in code points. The two differ for characters
// outside the basic plane, which take two units but are one code point.
struct Utf16Case {
    const char* text;
    size_t units;
    size_t codePoints;
};

TEST(Utf8, CountsUtf16UnitsAndCodePoints) {
    // For a🔥b the units are 1 + 2 + 1 = 4 and the code points 3. In the broken pair, C3 announces
    // a second byte but 28 is a plain '(', so just C3 is dropped and "(ok" counts as 3. One
    // literal is split before the b because b is a hex digit and would be read as part of the
    // escape.
    const std::vector<Utf16Case> cases = {
        {"", 0, 0},
        {"Sniper", 6, 6},
        {"atirador é", 10, 10},
        {"\xE7\x8B\x99\xE5\x87\xBB", 2, 2},  // 狙击
        {"\xF0\x9F\x98\x80", 2, 1},          // 😀, outside the basic plane
        {"a\xF0\x9F\x94\xA5"
         "b",
         4, 3},                // a🔥b
        {"\xC3\x28ok", 3, 3},  // a broken pair is skipped
    };
    for (const Utf16Case& c : cases) {
        EXPECT_EQ(utf8::Utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(utf8::CodePointCount(c.text), c.codePoints) << c.text;
    }
}

// Each entry of typed is sent as its own text event, so a case can tell one long input from
// several keystrokes.
struct LimitCase {
    const char* name;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class InputLimit : public uitest::UiScene, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InputLimit, CharacterLimitCountsUtf16Units) {
    const LimitCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeScreenRect("InputField_SelfNameInputField", canvas, 100, 100, 300, 50);
    g->AddComponent<Image>();
    auto* field = g->AddComponent<InputField>();
    field->SetCharacterLimit(c.limit);
    Tap(0, {150, 125});
    // Text goes to the focused field, so without focus the checks below would mean nothing.
    ASSERT_TRUE(field->isFocused());
    // A focused field takes the event even when none of its text fits, as with the "d" typed after
    // "abc" at limit 3.
    for (const std::string& s : c.typed) EXPECT_TRUE(events->TextInput(s));
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_LE(utf8::Utf16Length(field->text()), static_cast<size_t>(c.limit));
}

// Limits are in UTF-16 units. At limit 5, two emoji use 4 units and a third would make 6, so it is
// left out whole. At limit 2, an emoji after "a" would make 3 and is refused, yet the "b" typed
// next still fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLimit,
    ::testing::Values(LimitCase{"LatinCut", 5, {"Sniper"}, "Snipe"},
                      LimitCase{"KeystrokesStopAtTheLimit", 3, {"a", "b", "c", "d"}, "abc"},
                      // 我是狙击手 (five characters, one unit each)
                      LimitCase{"Chinese",
                                4,
                                {"\xE6\x88\x91\xE6\x98\xAF\xE7\x8B\x99\xE5\x87\xBB\xE6\x89\x8B"},
                                "\xE6\x88\x91\xE6\x98\xAF\xE7\x8B\x99\xE5\x87\xBB"},
                      // 😀😀😀: the third would make 6 units
                      LimitCase{"EmojiCountTwo",
                                5,
                                {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
                                "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
                      // An emoji never gets split in half at the limit.
                      LimitCase{"NoHalfEmoji", 2, {"a", "\xF0\x9F\x98\x80", "b"}, "ab"},
                      LimitCase{"ControlCharactersDropped", 10, {"a\nb\tc"}, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Widgets, InputFieldEditsAtTheCaretAndReportsTheEnd) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeScreenRect("Name", canvas, 100, 100, 300, 50);
    g->AddComponent<Image>();
    GameObject* label = MakeScreenRect("Text", g, 0, 0, 300, 50);
    auto* text = label->AddComponent<Text>();
    GameObject* hint = MakeScreenRect("EmptyHint", g, 0, 0, 300, 50);
    auto* emptyHint = hint->AddComponent<Text>();
    auto* field = g->AddComponent<InputField>();
    field->textComponent = text;
    field->emptyHint = emptyHint;
    // Starts from a known empty text, before the listeners are added.
    field->SetTextWithoutNotify("");
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // A press alone selects; the click focuses.
    events->PointerDown(0, {150, 125});
    EXPECT_FALSE(field->isFocused());
    // TextInput returns false when no field is focused to take the text.
    EXPECT_FALSE(events->TextInput("x"));
    events->PointerUp(0, {150, 125});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(events->WantsTextInput());

    // The literal is split because c is a hex digit and would be read as part of the escape before
    // it.
    events->TextInput(
        "a\xF0\x9F\x98\x80"
        "c");  // a😀c
    EXPECT_FALSE(emptyHint->enabled());
    // The caret stands after the c; one step left puts it right behind the emoji, which Backspace
    // then removes as one character.
    events->KeyDown(UiKey::Left);
    events->KeyDown(UiKey::Backspace);  // removes the whole emoji
    EXPECT_EQ(field->text(), "ac");
    events->TextInput("b");
    EXPECT_EQ(text->text, "abc");
    // The caret was left at 1, behind the a, and moves past the inserted b.
    EXPECT_EQ(field->caretPosition(), 2u);
    events->KeyDown(UiKey::Home);
    events->KeyDown(UiKey::Delete);
    EXPECT_EQ(field->text(), "bc");

    // Pressing outside ends the edit.
    Tap(1, {900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(events->WantsTextInput());
    EXPECT_EQ(ends, (std::vector<std::string>{"bc"}));
    EXPECT_EQ(changes.back(), "bc");
    // The four changes are the first input, the Backspace, the "b" and the Delete. Moving the
    // caret is not reported as a change.
    EXPECT_EQ(changes.size(), 4u);
    field->SetText("");
    EXPECT_TRUE(emptyHint->enabled());
}

TEST_F(Widgets, InputFieldTextSetByCodeKeepsTheLimitAndDropsBadBytes) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeScreenRect("Name", canvas, 100, 100, 300, 50);
    auto* field = g->AddComponent<InputField>();
    // The bytes FF and FE cannot occur in valid UTF-8, so they are dropped and the text on both
    // sides is kept. The field needs no focus for text set by code.
    field->SetText(
        "Player\xFF\xFE"
        "One");
    EXPECT_EQ(field->text(), "PlayerOne");
    // Lowering the limit cuts the text already in the field, not just later input.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->text(), "Pla");
    field->SetText("\xE7\x8B\x99\xF0\x9F\x98\x80\xE5\x87\xBB");  // 狙😀击: 1 + 2 units fit, 击 does not
    EXPECT_EQ(field->text(), "\xE7\x8B\x99\xF0\x9F\x98\x80");
}

TEST_F(Widgets, EnterEndsTheEdit) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeScreenRect("Name", canvas, 100, 100, 300, 50);
    g->AddComponent<Image>();
    auto* field = g->AddComponent<InputField>();
    int ends = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++ends; });
    Tap(0, {150, 125});
    events->TextInput("Ana");
    // Enter is reported as handled, and the edit ends once; from then on the field takes no text.
    EXPECT_TRUE(events->KeyDown(UiKey::Enter));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(events->TextInput("x"));
}

// A vertical list: a 300 x 200 viewport at (100, 100) with a mask, and a grid content of ten
// 300 x 50 rows growing from the top.
class ScrollList : public uitest::UiScene {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // Clicks per row, indexed by row number.
    std::vector<int> clicks = std::vector<int>(10, 0);

    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* view = MakeScreenRect("ScrollView", canvas, 100, 100, 300, 200);
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject* c = MakeScreenRect("Content", view, 0, 0, 300, 0);
        content = c->GetComponent<RectTransform>();
        // Anchored to the full top edge of the viewport: with a zero sizeDelta the width follows
        // the viewport's 300 px. The pivot set by MakeScreenRect is at the upper left, so extra
        // height grows downwards.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->sizeDelta = {0, 0};
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {300, 50};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        // Sets the content's height from the grid: ten rows of 50 make 500.
        c->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            // Position and size are placeholders that the grid replaces with its 300 x 50 cells.
            Button* b = MakeButton("Row" + std::to_string(i), c, 0, 0, 10, 10);
            b->onClick.AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        // Without this layout pass the content has no height and the rows are not in place yet,
        // since no test here steps a frame.
        Canvas::ForceUpdateCanvases();
    }
};

TEST_F(ScrollList, TapClicksTheRowUnderTheFinger) {
    uitest::ExpectRect(content->GetScreenRect(), 100, 100, 300, 500);
    // (180 - 100) / 50 = 1.6, so the finger is on row 1.
    Tap(0, {200, 180});
    EXPECT_EQ(clicks[1], 1);
    // 1 stands for the top of the list and 0 for its bottom end.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollList, DragScrollsWithoutClickingAndStopsAtTheEnds) {
    events->PointerDown(0, {200, 280});
    events->PointerMove(0, {200, 250});  // past the drag threshold: the list takes over
    events->PointerMove(0, {200, 130});
    events->PointerUp(0, {200, 130});
    // The finger is on row 3 at the press and, as the list moves with it, still on row 3 at the
    // release. The drag itself must therefore cancel the click.
    EXPECT_EQ(clicks, std::vector<int>(10, 0));
    // The content follows the finger from where it touched down: 150 px up.
    EXPECT_NEAR(content->GetScreenRect().y, -50, 1e-3f);
    // Row 3 (normally at 250..300) is now at 100..150.
    Tap(0, {200, 120});
    EXPECT_EQ(clicks[3], 1);

    // Pulling far past the bottom end stops with the last row at the viewport's bottom.
    events->PointerDown(0, {200, 290});
    events->PointerMove(0, {200, -2000});
    events->PointerUp(0, {200, -2000});
    // The content is 500 px high in a 200 px viewport, so it can move 300 px at most: 100 - 300 =
    // -200.
    EXPECT_NEAR(content->GetScreenRect().y, -200, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // Rows scrolled out of the viewport take no touches, even where they still lie.
    Tap(0, {200, 90});
    EXPECT_EQ(clicks[5], 0);

    // Half of the 300 px range is 150, which puts the top at 100 - 150 = -50.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetScreenRect().y, -50, 1e-3f);
}

TEST_F(ScrollList, WheelScrollsTheListUnderTheMouse) {
    scroll->scrollSensitivity = 30;
    // Two notches down at 30 px each move the content from 100 to 40.
    events->Scroll(UiEventSystem::kMousePointerId, {200, 200}, {0, -2});
    EXPECT_NEAR(content->GetScreenRect().y, 40, 1e-3f);
    // Five notches up would give 40 + 150 = 190, but the list stops at its top position of 100.
    events->Scroll(UiEventSystem::kMousePointerId, {200, 200}, {0, 5});
    EXPECT_NEAR(content->GetScreenRect().y, 100, 1e-3f);
    // x = 800 is outside the viewport, so the list stays where it is.
    events->Scroll(UiEventSystem::kMousePointerId, {800, 200}, {0, -2});
    EXPECT_NEAR(content->GetScreenRect().y, 100, 1e-3f);
}

TEST_F(ScrollList, ShortContentRestsAtTheTop) {
    // Inactive rows drop out of the layout, which leaves three rows, or 150 px, in the 200 px
    // viewport.
    for (int i = 3; i < 10; ++i) GameObject::Find("Row" + std::to_string(i))->SetActive(false);
    Canvas::ForceUpdateCanvases();
    uitest::ExpectRect(content->GetScreenRect(), 100, 100, 300, 150);
    // A 100 px drag down must not pull the content away from the top, since there is nothing to
    // scroll.
    events->PointerDown(0, {200, 150});
    events->PointerMove(0, {200, 250});
    events->PointerUp(0, {200, 250});
    uitest::ExpectRect(content->GetScreenRect(), 100, 100, 300, 150);
}

}  // namespace
