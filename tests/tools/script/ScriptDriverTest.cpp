/*
 * Runs small scripts against a UI scene without a window and checks what the driver prints, which
 * events the widgets receive and how a failure is worded. A script is parsed, then a fresh driver
 * carries out its commands through a host that advances the scene by fixed steps, so waiting can
 * be counted in frames. State outside the driver, such as widgets, stored settings and the clock,
 * carries over from one script to the next within a test. The fixture puts the global parts of it
 * back afterwards, or later tests would inherit them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/DeviceClock.h"
#include "engine/app/InputEvent.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTestScene.h"
#include "frontend/services/GameUtility.h"
#include "profile/ProfileTestSupport.h"
#include "tools/script/ScriptDriver.h"
#include "tools/script/ScriptHost.h"
#include "tools/script/ScriptParser.h"

namespace {

using namespace engine;
using namespace std::chrono;

constexpr float kFrame = 1.f / 60.f;

// The driver on a headless fixture world, one 1/60 s step a frame.
class FixtureHost : public ScriptHost {
public:
    explicit FixtureHost(World& world) : world_(world) {}
    World& world() override { return world_; }
    bool RunFrame() override {
        world_.Step(kFrame);
        // The frame that reaches the limit still runs but reports that the program has ended: with
        // a limit of 100, the hundredth call returns false.
        return ++frames < frameLimit;
    }
    std::string Restart() override { return "the fixture cannot start again"; }
    std::string Screenshot(const std::string&) override { return "the fixture has no picture"; }
    // Keys and typing reach the UI as the app's own routing hands them over.
    std::string SendEvent(const InputEvent& e) override {
        // Kept before the UI is looked up, so a test can examine events that no UI took.
        sent.push_back(e);
        UiEventSystem* ui = UiEventSystem::Current();
        if (!ui) return "no UI";
        if (e.type == InputEvent::Type::TextInput) ui->TextInput(e.text);
        // The three keys that editing a field needs: go to its end, erase, finish. Others, such as
        // Escape, are recorded in `sent` but do not reach the UI.
        const std::map<std::string, UiKey> keys = {
            {"Backspace", UiKey::Backspace}, {"End", UiKey::End}, {"Return", UiKey::Enter}};
        // Releases are recorded too, but a press alone acts on the UI; passing both would type a
        // key twice.
        if (auto it = keys.find(e.keyName); e.type == InputEvent::Type::KeyDown && it != keys.end())
            ui->KeyDown(it->second);
        return {};
    }

    std::vector<InputEvent> sent;
    int frames = 0;
    // Far beyond what a script here needs, about 207 days of frames; a test lowers it to make the
    // program end under a script.
    int frameLimit = 1 << 30;

private:
    World& world_;
};

// Shows its object's child "Late" once the game's clock passes `at` seconds.
class ShowLater : public Component {
public:
    explicit ShowLater(GameObject* target, double at) : target_(target), at_(at) {}
    void Update() override {
        // Reads the clock that runs on while the game is paused. The component is put on the
        // canvas and not on the target, which is inactive until this line.
        if (Time::realtimeAsDouble() >= at_) target_->SetActive(true);
    }

private:
    GameObject* target_;
    double at_;
};

// Gives each test a canvas, a settings store in a temporary folder and a host on the scene's
// world. The store is made the current one, so the driver's get and set reach the same values that
// the test reads directly.
class ScriptDriverTest : public uitest::UiScene {
protected:
    ScriptDriverTest() {
        store = SettingsStore::Open(dir.path / "profile.db");
        SettingsStore::SetCurrent(store.get());
        canvas = MakeCanvas("Canvas");
    }
    ~ScriptDriverTest() override {
        // The current store is a plain pointer to the member below, so it is cleared before that
        // member is destroyed. The device clock and the time scale are global as well.
        SettingsStore::SetCurrent(nullptr);
        DeviceClock::Reset();
        Time::SetTimeScale(1);
    }

    // Runs `script`; what it printed, and the failure if one stopped it.
    std::string Run(const std::string& script, std::optional<ScriptError>* failed = nullptr) {
        const ScriptParser::Result parsed = ScriptParser::Parse(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
        std::ostringstream out;
        // A new driver for each call: nothing a script did is remembered in it, just in the world,
        // the store and the clocks.
        ScriptDriver driver(host, out);
        std::optional<ScriptError> error = driver.Run(parsed.commands);
        // A caller that passes `failed` judges the failure itself. Otherwise a failure of the
        // script fails the test, with its line and message.
        if (failed)
            *failed = error;
        else
            EXPECT_FALSE(error.has_value()) << "line " << error->line << ": " << error->message;
        return out.str();
    }
    // The message of the failure `script` must end in.
    std::string Failure(const std::string& script) {
        // The script may print before it fails; that output is dropped here, and a script that
        // succeeds is reported as an error of the test.
        std::optional<ScriptError> failed;
        Run(script, &failed);
        EXPECT_TRUE(failed.has_value()) << script;
        return failed ? failed->message : std::string();
    }

    GameObject* Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* g = MakeScreenRect(name, parent, x, y, w, h);
        // The image makes the rectangle something a finger can land on, and something that can
        // cover what lies below it. The bare rectangles used as rows and layers have none.
        g->AddComponent<Image>();
        return g;
    }
    Button* CountedButton(const std::string& name, GameObject* parent, float x, float y, int& clicks) {
        Button* b = MakeButton(name, parent, x, y, 100, 40);
        // The counter is held by reference, so the caller's variable has to live for as long as
        // the button may be pressed.
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    Text* Label(const std::string& name, GameObject* parent, const std::string& text, float x = 0,
                float y = 0, float w = 100, float h = 30) {
        GameObject* g = MakeScreenRect(name, parent, x, y, w, h);
        Text* t = g->AddComponent<Text>();
        t->text = text;
        return t;
    }

    // Members are destroyed from the last to the first, so the store closes its database before
    // the folder that holds it is removed.
    profile_test::TempDir dir;
    std::unique_ptr<SettingsStore> store;
    FixtureHost host{world};
    GameObject* canvas = nullptr;
};

TEST_F(ScriptDriverTest, ATapIsAFingerThroughThePointerEventsOnTheNamedWidget) {
    GameObject* window = Panel("Window", canvas, 0, 0, 1280, 720);
    std::vector<std::string> log;
    GameObject* target = Panel("Target", window, 100, 100, 200, 80);
    target->AddComponent<uitest::EventRecorder>(&log);
    int clicks = 0;
    Button* start = CountedButton("Button_Start", window, 500, 300, clicks);
    Label("Label", &start->gameObject(), "Start", 0, 0, 100, 40);

    EXPECT_EQ(Run("tap Target"), "");
    // The order is part of the check: the finger enters before it presses, the click follows the
    // release, and the finger leaves last.
    EXPECT_EQ(log, (std::vector<std::string>{"Target:enter", "Target:down", "Target:initDrag", "Target:up",
                                             "Target:click", "Target:exit"}));

    // A label takes no touch: the finger on it presses the button it is drawn on.
    Run("tap Button_Start\ntap Label");
    // One press from each command, the second of them through the label.
    EXPECT_EQ(clicks, 2);
    EXPECT_GT(host.frames, 0) << "the press and the release come at frame starts";
}

TEST_F(ScriptDriverTest, ATapFindsTheTopMostShownWidgetOfThatNameOrSaysWhyNot) {
    GameObject* window = Panel("Window", canvas, 0, 0, 1280, 720);
    int windowClose = 0, popupClose = 0, row1 = 0, row2 = 0;
    CountedButton("Button_Close", window, 1170, 10, windowClose);
    // Positions are from the parent's top-left corner.
    GameObject* list = MakeScreenRect("List", window, 100, 200, 600, 100);
    // The two buttons start at (120, 230) and (420, 230) on the screen. They do not overlap, so
    // neither is above the other and the plain name stays ambiguous.
    CountedButton("Buy", MakeScreenRect("Row1", list, 0, 0, 300, 100), 20, 30, row1);
    CountedButton("Buy", MakeScreenRect("Row2", list, 300, 0, 300, 100), 20, 30, row2);
    GameObject* hidden = Panel("Hidden", window, 0, 0, 50, 50);
    hidden->SetActive(false);

    // The popup covers the whole screen with its dimmer, its own close button in the middle.
    GameObject* popupCanvas = MakeCanvas("Popups", 5);
    GameObject* popup = Panel("Popup", popupCanvas, 0, 0, 1280, 720);
    // Spans 590 to 690 across and 340 to 380 down, so its centre is that of the 1280 by 720
    // screen.
    CountedButton("Button_Close", popup, 590, 340, popupClose);

    // A name that nothing has, a widget that exists but is inactive and a path that leads nowhere
    // each get their own wording, so a script's writer can tell a typing error from a window not
    // yet open.
    EXPECT_EQ(Failure("tap Missing"), "tap Missing: no shown widget named 'Missing'");
    EXPECT_EQ(Failure("tap Hidden"),
              "tap Hidden: no shown widget named 'Hidden' (there is one, but it is not shown)");
    EXPECT_EQ(Failure("tap Row3/Buy"), "tap Row3/Buy: no shown widget at 'Row3/Buy'");
    EXPECT_EQ(
        Failure("tap Buy"),
        "tap Buy: several shown widgets named 'Buy', none above the others: Canvas/Window/List/Row1/Buy; "
        "Canvas/Window/List/Row2/Buy (name one by its parent, \"Parent/Buy\")");

    // Under the popup nothing can be touched; the popup's button is the top-most of its name.
    EXPECT_NE(Failure("tap Row2/Buy").find("'Buy' cannot be touched: 'Popups/Popup' lies over it"),
              std::string::npos);
    // Both close buttons are active, but the popup's canvas is drawn above, and its button is the
    // one to get the finger.
    Run("tap Button_Close");
    EXPECT_EQ(popupClose, 1);
    EXPECT_EQ(windowClose, 0);

    popup->SetActive(false);
    Run("tap Button_Close\ntap Row2/Buy\ntap List/Row1/Buy\ntap Canvas/Window/List/Row2/Buy");
    EXPECT_EQ(windowClose, 1);
    EXPECT_EQ(row1, 1);
    // Twice, by the short path and by the full one. With the popup hidden, the window's close
    // button was also free to be pressed again.
    EXPECT_EQ(row2, 2);
    EXPECT_EQ(popupClose, 1);
}

TEST_F(ScriptDriverTest, APopupInTheSameCanvasLiesAboveTheWindowItIsDrawnOver) {
    // As the menu's window layers are laid out: siblings of one canvas, the later drawn on top.
    GameObject* front = MakeScreenRect("UIRootFront", canvas, 0, 0, 1280, 720);
    GameObject* help = MakeScreenRect("UIRootHelp", canvas, 0, 0, 1280, 720);
    GameObject* window = Panel("ShopPlane", front, 0, 0, 1280, 720);
    // Covers 340 to 940 across and 160 to 560 down. The window's button at (1170, 10) lies
    // outside, so the two close buttons overlap nowhere and it is the order of the layers that has
    // to decide between them.
    GameObject* popup = Panel("SignPlane", help, 340, 160, 600, 400);
    int windowClose = 0, popupClose = 0;
    CountedButton("Button_Close", window, 1170, 10, windowClose);
    CountedButton("Button_Close", popup, 490, 10, popupClose);
    Label("Title", window, "Shop", 500, 20);
    Label("Title", popup, "Daily bonus", 200, 20);

    Run("tap Button_Close");
    EXPECT_EQ(popupClose, 1);
    EXPECT_EQ(windowClose, 0);
    // Reading a text picks among equal names by the same rule as a tap.
    EXPECT_EQ(Run("text Title"), "text Title = Daily bonus\n");
    // A path picks the lower widget, and since nothing lies over that spot the finger reaches it.
    Run("tap ShopPlane/Button_Close");
    EXPECT_EQ(windowClose, 1) << "the window's own button is not under the popup";
}

TEST_F(ScriptDriverTest, ADragMovesAFingerFromTheWidgetByThePixelsGiven) {
    std::vector<std::string> log;
    GameObject* handle = Panel("Slider Handle", canvas, 200, 300, 40, 40);
    auto* recorder = handle->AddComponent<uitest::EventRecorder>(&log);

    // The name contains a space, so the last two words are the distance and what comes before them
    // is the widget.
    EXPECT_EQ(Run("drag Slider Handle 150 -20"), "");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Slider Handle:enter");
    EXPECT_NE(std::find(log.begin(), log.end(), "Slider Handle:beginDrag"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Slider Handle:click"), log.end()) << "a drag is no click";
    const auto end = std::find(log.begin(), log.end(), "Slider Handle:endDrag");
    // Has to hold before the next line, which uses the position found as an index.
    ASSERT_NE(end, log.end());
    // The recorder adds to its log and to `received` together, so an entry's place in the one is
    // its event's place in the other.
    const PointerEventData& ended = recorder->received[end - log.begin()];
    EXPECT_NEAR(ended.position.x - ended.pressPosition.x, 150, 1e-3);
    EXPECT_NEAR(ended.position.y - ended.pressPosition.y, -20, 1e-3);
}

TEST_F(ScriptDriverTest, UntilWaitsForAWidgetToShowAndGivesUpAtItsTimeoutInGameSeconds) {
    GameObject* late = Panel("Late", canvas, 10, 10, 50, 50);
    late->SetActive(false);
    canvas->AddComponent<ShowLater>(late, 2.0);

    std::optional<ScriptError> failed;
    Run("scene\nuntil Late 1\ntap Late", &failed);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->line, 2);
    EXPECT_EQ(failed->message,
              "until Late 1: no widget named 'Late' was shown within 1 s (the scene is 'Untitled')");
    // One second at 60 steps a second, with no frame added by the scene command or by the failure.
    EXPECT_EQ(host.frames, 60);

    // A paused game does not hold the driver's clock.
    Time::SetTimeScale(0);
    // The clock stands at 1 s here, so the widget shows about a second into the wait, well inside
    // its five.
    Run("until Late 5");
    EXPECT_TRUE(late->activeInHierarchy());
    // Two frames of slack cover the frame in which the widget is switched on and the one in which
    // the driver notices.
    EXPECT_NEAR(Time::realtimeAsDouble(), 2.0, 2 * kFrame);

    const int before = host.frames;
    Run("until Late");
    EXPECT_EQ(host.frames, before) << "a widget already shown is not waited for";
    Run("wait 0.5");
    // Half a second is 30 steps of 1/60 s, counted while the game's time scale is still 0.
    EXPECT_EQ(host.frames, before + 30);
}

TEST_F(ScriptDriverTest, ShownAsksWhetherAPersonCouldSeeTheWidget) {
    Panel("Plain", canvas, 10, 10, 50, 50);
    // Each of these fails for a reason of its own: no width, a place right of the 1280 pixel
    // screen, a fully transparent group, and being switched off.
    Panel("Flat", canvas, 10, 10, 0, 50);
    Panel("Away", canvas, 1400, 10, 50, 50);
    GameObject* faded = Panel("Faded", canvas, 10, 10, 50, 50);
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    GameObject* off = Panel("Off", canvas, 10, 10, 50, 50);
    off->SetActive(false);
    // Opaque in itself, but it lies in the faded group, whose transparency reaches its children.
    Panel("Inside", faded, 10, 10, 20, 20);

    // A name that does not exist answers false as well, where a tap on it would stop the script.
    EXPECT_EQ(
        Run("shown Plain\nshown Flat\nshown Away\nshown Faded\nshown Off\nshown Faded/Inside\nshown Nothing"),
        "shown Plain = true\nshown Flat = false\nshown Away = false\nshown Faded = false\nshown Off = "
        "false\nshown Faded/Inside = false\nshown Nothing = false\n");
}

TEST_F(ScriptDriverTest, TextReadsTheWidgetsOwnTextOrTheOneLabelOnIt) {
    Label("Text_Money", canvas, "1200");
    Button* start = MakeButton("Button_Start", canvas, 300, 300, 200, 60);
    Label("Label", &start->gameObject(), "Start game");
    GameObject* card = Panel("Card", canvas, 600, 300, 200, 200);
    Label("Name", card, "Frag Grenade");
    Label("Count", card, "x3", 0, 100);
    Panel("Empty", canvas, 900, 300, 50, 50);
    GameObject* field = Panel("Name Field", canvas, 900, 500, 200, 40);
    // A field's text is read from the field itself, without a label under it.
    field->AddComponent<InputField>()->SetText("Ana Lima");

    EXPECT_EQ(
        Run("text Text_Money\ntext Button_Start\ntext Card/Count\ntext Name Field"),
        "text Text_Money = 1200\ntext Button_Start = Start game\ntext Card/Count = x3\ntext Name Field = Ana "
        "Lima\n");
    EXPECT_EQ(Failure("text Empty"), "text Empty: 'Empty' shows no text");
    // Two labels and no rule to prefer one: the message lists both paths, either of which the
    // script can use instead, as Card/Count above.
    EXPECT_EQ(
        Failure("text Card"),
        "text Card: 'Card' shows several texts: Canvas/Card/Name; Canvas/Card/Count (name the one to read)");
}

TEST_F(ScriptDriverTest, GetAndSetWorkOnTheStoredSettingsKeepingAKeysType) {
    store->SetInt("Money", 100);
    store->SetFloat("Sensitivity", 0.5f);
    store->SetString("PlayerName", "Ana");

    // A key may contain spaces, and one that was never stored is reported as unset instead of
    // ending the script.
    EXPECT_EQ(Run("get Money\nget Sensitivity\nget PlayerName\nget Never Set"),
              "get Money = 100\nget Sensitivity = 0.5\nget PlayerName = Ana\nget Never Set = (unset)\n");

    // For a key already stored its type decides: 2 becomes a float for Sensitivity and 42 stays
    // text for PlayerName. For a new key the value decides: -7 is an int, 1.25 a float and
    // anything else text, including nan, though many number parsers would take it.
    Run("set Money 2500\nset Sensitivity 2\nset PlayerName 42\nset NewInt -7\nset NewFloat 1.25\nset NewText "
        "two words\nset NewNan nan");
    EXPECT_EQ(store->GetInt("Money"), 2500);
    EXPECT_FLOAT_EQ(store->GetFloat("Sensitivity"), 2.f);
    EXPECT_EQ(store->GetString("PlayerName"), "42");
    EXPECT_EQ(store->TypeOf("NewInt"), SettingsStore::ValueType::Int);
    EXPECT_EQ(store->GetInt("NewInt"), -7);
    EXPECT_EQ(store->TypeOf("NewFloat"), SettingsStore::ValueType::Float);
    EXPECT_FLOAT_EQ(store->GetFloat("NewFloat"), 1.25f);
    EXPECT_EQ(store->GetString("NewText"), "two words");
    EXPECT_EQ(store->GetString("NewNan"), "nan");

    // A value that does not fit the stored type is refused, not converted: neither a word nor 1.5
    // can replace a whole number.
    EXPECT_EQ(Failure("set Money lots"),
              "set Money lots: 'Money' holds a whole number, and 'lots' is not one");
    EXPECT_EQ(Failure("set Money 1.5"), "set Money 1.5: 'Money' holds a whole number, and '1.5' is not one");
    EXPECT_EQ(Failure("set Sensitivity high"),
              "set Sensitivity high: 'Sensitivity' holds a number, and 'high' is not one");
    EXPECT_EQ(store->GetInt("Money"), 2500) << "a refused value changes nothing";
}

TEST_F(ScriptDriverTest, TheClockCommandMovesTheDeviceClockThatTheDateHelpersRead) {
    auto local = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return local_days(year_month_day{year(y), month(mo), day(d)}) + hours(h) + minutes(mi) + seconds(s);
    };
    // The clock keeps running during the test, so a time counts as right from the wanted second
    // until five seconds after it, but not before.
    auto near = [](DeviceClock::LocalTime a, local_seconds b) { return a >= b && a < b + seconds(5); };

    EXPECT_EQ(Run("clock 2030-06-15 12:00:00\nclock"), "clock = 2030-06-15 12:00:00\n");
    EXPECT_TRUE(near(GameUtility::Now(), local(2030, 6, 15, 12, 0, 0)));
    GameUtility::ConvertDateTimeToLong(GameUtility::Now());
    EXPECT_TRUE(GameUtility::isSameDay());

    // Twelve hours after noon is midnight, the first moment of June 16, so an error of a second
    // backwards would show as the old day.
    Run("clock +12h");
    EXPECT_TRUE(near(DeviceClock::LocalNow(), local(2030, 6, 16, 0, 0, 0)));
    EXPECT_FALSE(GameUtility::isSameDay()) << "at midnight it is the next day";
    // Taken from the moved clock, not from the real one: June 16 less a day is June 15 again.
    Run("clock -1d");
    EXPECT_TRUE(near(DeviceClock::LocalNow(), local(2030, 6, 15, 0, 0, 0)));
    EXPECT_TRUE(GameUtility::isSameDay());

    // The clock runs on from where it was set.
    Run("clock 2031-01-01 00:00:00\nclock +3h");
    EXPECT_TRUE(near(DeviceClock::LocalNow(), local(2031, 1, 1, 3, 0, 0)));
}

TEST_F(ScriptDriverTest, ScreenshotsAndWindowsComeFromTheHostAndTheScene) {
    // No window controller in this scene: nothing is open.
    EXPECT_EQ(Run("window\nscene"), "window = none none\nscene = Untitled\n");
    // What the host answers becomes the failure's message, with the command put in front of it.
    EXPECT_EQ(Failure("screenshot shot.png"), "screenshot shot.png: the fixture has no picture");
}

TEST_F(ScriptDriverTest, TheRunStopsAtTheFirstCommandThatFailsAndNamesItsLine) {
    Label("Text_Money", canvas, "1200");
    // Ends the program after 100 frames. The wait of 10 s at the end of this test would need 600,
    // so it is cut off part of the way.
    host.frameLimit = 100;
    std::optional<ScriptError> failed;
    const std::string out =
        Run("text Text_Money\n\n# a tap that cannot land\ntap Nowhere\nset After 1\n", &failed);
    ASSERT_TRUE(failed.has_value());
    // Blank lines and comments are counted too, so the number is the one an editor shows for the
    // script.
    EXPECT_EQ(failed->line, 4);
    // What was printed before the failure is kept.
    EXPECT_EQ(out, "text Text_Money = 1200\n");
    EXPECT_FALSE(store->HasKey("After")) << "nothing after the failure runs";

    // A run that ends under the script (the window closed) fails the command it was in.
    EXPECT_EQ(Failure("wait 10"),
              "wait 10: the program stopped (its window closed, or the game quit) before this was done");
}

}  // namespace

// A key goes down in one frame and up in the next, as the window hands it over; "Alt+" holds Alt.
TEST_F(ScriptDriverTest, AKeyIsPressedAndReleasedAcrossAFrame) {
    Run("key Escape\nkey Alt+Return\nkey 7");
    ASSERT_EQ(host.sent.size(), 6u);
    const char* names[] = {"Escape", "Return", "7"};
    // The events come in pairs, the press at 2 * i and the release right after it. The second key
    // alone was given with Alt, which must not stick to the one that follows.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(host.sent[2 * i].type, InputEvent::Type::KeyDown);
        EXPECT_EQ(host.sent[2 * i + 1].type, InputEvent::Type::KeyUp);
        EXPECT_EQ(host.sent[2 * i].keyName, names[i]);
        EXPECT_EQ(host.sent[2 * i].alt, i == 1);
    }
    // Three presses and three releases, each with a frame of its own.
    EXPECT_GE(host.frames, 6);
}

// Typing clicks into the field, replaces what it holds and ends the edit with Enter.
TEST_F(ScriptDriverTest, TypeReplacesTheTextOfAnInputFieldAsAPersonTypes) {
    GameObject* window = Panel("Window", canvas, 0, 0, 1280, 720);
    GameObject* g = Panel("InputField_Name", window, 100, 100, 300, 50);
    auto* field = g->AddComponent<InputField>();
    // Set without a notification and before the listener is added, so that `ended` holds nothing
    // but what the script causes.
    field->SetTextWithoutNotify("Player4711");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });
    Label("Caption", window, "Name", 500, 100);

    Run("type InputField_Name Ann  Lee");
    // The two spaces between the words survive, so the text is taken from the line as it stands
    // and not put together from its words. Nothing of the old ten characters may be left.
    EXPECT_EQ(field->text(), "Ann  Lee");
    // One entry means that the edit ended once, with the whole text, and not after each character.
    EXPECT_EQ(ended, std::vector<std::string>{"Ann  Lee"});
    EXPECT_FALSE(field->isFocused());
    // A widget that is shown but cannot be typed into is told apart from one that is not there.
    EXPECT_EQ(Failure("type Caption x"), "type Caption x: 'Caption' is not an input field");
    EXPECT_EQ(Failure("type Missing x"), "type Missing x: no shown widget named 'Missing'");
}
