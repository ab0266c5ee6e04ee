/*
 * Checks the helpers that connect widgets to code: button clicks with an optional sound or extra
 * values, toggle changes, and pointer handlers on widgets of other kinds. The fixture lays out
 * real widgets on a canvas and feeds pointer events to the UI event system, so a press takes the
 * same route as in the game. Listeners write into local vectors or counters, which are then
 * compared with the expected calls. Sound is observed through the number of voices in the mixer
 * and the last effect of the audio service, which exists only in tests that start it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/ServicesTestSupport.h"
#include "frontend/windows/EventTriggerListener.h"

using namespace engine;

namespace {

// Frames(200) therefore lets about 3.3 s pass.
constexpr float kFrame = 1.f / 60;

// A canvas with widgets to press, the UI event system and, when asked, the game's audio service
// on the null audio device over a fresh profile.
class WiredWidgets : public ::testing::Test {
protected:
    WiredWidgets() {
        // Overlays are static, so those left by another test are dropped before the defaults are
        // added.
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<UiEventSystem>());
        // With the null output the mixer still keeps voices, which is what Voices() counts.
        audio = world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        world.ActiveScene().CreateGameObject("Ears")->AddComponent<AudioListener>();
        canvas = world.ActiveScene().CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    ~WiredWidgets() override { Resources::ClearOverlays(); }

    // The template's component registers itself as the instance. The object belongs to the world,
    // so the caller must not delete it.
    AudioManager* StartAudio() {
        PrefabLoader::Instantiate("templates/services/AudioManager");
        return AudioManager::instance;
    }
    // A widget at (x, y) of the screen, 100 x 60.
    GameObject* Widget(const std::string& name, float x, float y) {
        GameObject* g = world.ActiveScene().CreateGameObject(name, &canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        // Anchors and pivot sit at the top left, where UI y grows upwards, hence the negated y.
        // Widget("Button", 100, 100) covers x 100 to 200 and y 100 to 160 on the screen, with its
        // centre at (150, 130).
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {100, 60};
        g->AddComponent<Image>();
        return g;
    }
    Button* MakeButton(float x = 100, float y = 100) {
        return Widget("Button", x, y)->AddComponent<Button>();
    }
    static Vector2 Centre(GameObject& g) {
        // A widget made since the last frame has not been laid out yet, so the layout is brought
        // up to date before its rectangle is read.
        Canvas::ForceUpdateCanvases();
        const UiRect r = g.GetComponent<RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release at the same point make a click. No frame is stepped, so listeners run
    // inside these calls and results can be checked right away.
    void Tap(GameObject& g) {
        events->PointerDown(0, Centre(g));
        events->PointerUp(0, Centre(g));
    }
    int Voices() const { return audio->mixer().VoiceCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // Comes before world so that it is destroyed later, and the audio service still has its
    // settings store while the world is torn down.
    services_test::FreshProfile profile;
    World world;
    UiEventSystem* events = nullptr;
    AudioSystem* audio = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace

// With the click sound asked for, the sound is already playing when the action runs.
TEST_F(WiredWidgets, TheClickSoundPlaysBeforeTheAction) {
    struct Case {
        const char* what;
        bool isNeedClickAudio;
        bool audioService;
        int voicesAtAction;
    };
    // The order saves work: the first case starts the service, the second reuses it and the third
    // removes it.
    const std::vector<Case> cases = {
        {"sound asked for", true, true, 1},
        {"no sound asked for", false, true, 0},
        {"sound asked for, no audio service", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.audioService && !AudioManager::instance) StartAudio();
        if (!c.audioService && AudioManager::instance) {
            Destroy(&AudioManager::instance->gameObject());
            // The destroyed service stays until a frame has passed, so without this the case could
            // still find it.
            Frames(1);
        }
        Frames(200);  // earlier clicks have finished sounding
        ASSERT_EQ(Voices(), 0);
        // The service refuses to repeat its last effect. Playing a different one in between lets
        // the button sound play again, and makes sure that a "Sound_Button" seen later comes from
        // this tap.
        if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_GetCoin, 1);
        // Lets the coin sound run out, so the count taken in the action includes only the click.
        Frames(200);
        Button* button = MakeButton();
        std::vector<int> voicesAtAction;
        std::vector<std::string> lastEffect;
        EventTriggerListener::OnClickAddListener(
            button,
            [&] {
                // Taken inside the action, because a count after the tap could not show whether
                // the sound came before or after it.
                voicesAtAction.push_back(Voices());
                const AudioClipPtr last =
                    AudioManager::instance ? AudioManager::instance->lastEffect() : nullptr;
                lastEffect.push_back(last ? last->name() : "");
            },
            c.isNeedClickAudio);
        Tap(button->gameObject());
        // Stops the test if the action did not run exactly once, since the checks below index the
        // first entry.
        ASSERT_EQ(voicesAtAction.size(), 1u);
        EXPECT_EQ(voicesAtAction[0], c.voicesAtAction);
        if (c.voicesAtAction) {
            EXPECT_EQ(lastEffect[0], "Sound_Button");
        }
        // The next button takes the same place, so this one has to be gone to keep it from
        // receiving the tap. Its listener also refers to locals of this round.
        Destroy(&button->gameObject());
        Frames(1);
    }
}

// The audio service never plays the same effect twice in a row: two quick clicks sound once,
// and both still act.
TEST_F(WiredWidgets, TwoClicksInARowSoundOnceAndActTwice) {
    StartAudio();
    Button* button = MakeButton();
    int actions = 0;
    EventTriggerListener::OnClickAddListener(
        button, [&] { ++actions; }, true);
    // Both taps fall in the same frame, so the first sound cannot have ended and the single voice
    // means the second was refused.
    Tap(button->gameObject());
    Tap(button->gameObject());
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(Voices(), 1);
}

TEST_F(WiredWidgets, ExtraValuesReachTheListenerWithoutASound) {
    StartAudio();
    Button* one = MakeButton(100, 100);
    Button* two = MakeButton(300, 100);
    Button* three = MakeButton(500, 100);
    std::vector<std::string> calls;
    // The value after the listener is kept with it and handed over on every click, so the same 7
    // arrives both times this button is tapped.
    EventTriggerListener::OnClickAddListener(
        one, [&](int i) { calls.push_back("one " + std::to_string(i)); }, 7);
    EventTriggerListener::OnClickAddListener(
        two, [&](int i, const std::string& s) { calls.push_back("two " + std::to_string(i) + " " + s); }, 8,
        std::string("AK47"));
    EventTriggerListener::OnClickAddListener(
        three, [&](bool b, int i, float f) { calls.push_back("three " + std::to_string(b + i + f)); }, true,
        2, 0.5f);
    // A listener whose value is a bool is not mistaken for the sound switch.
    EventTriggerListener::OnClickAddListener(
        one, [&](bool b) { calls.push_back(b ? "bool true" : "bool false"); }, true);
    // The first button has two listeners, which run in the order they were added, and it is tapped
    // first and last. For the third, true + 2 + 0.5 is 3.5, which to_string prints with six
    // decimals.
    for (Button* b : {one, two, three, one}) Tap(b->gameObject());
    EXPECT_EQ(calls, (std::vector<std::string>{"one 7", "bool true", "two 8 AK47", "three 3.500000", "one 7",
                                               "bool true"}));
    // The service is running and one listener was given true, yet nothing sounds: that true was a
    // value for the listener.
    EXPECT_EQ(Voices(), 0);
}

// For the calls that return nothing, coming back without a crash is the whole check; Get has to
// answer null.
TEST_F(WiredWidgets, NullWidgetsAreIgnored) {
    EventTriggerListener::OnClickAddListener(
        nullptr, [] {}, true);
    EventTriggerListener::OnClickAddListener(
        nullptr, [](int) {}, 1);
    EventTriggerListener::OnToggleValueChangedListener(nullptr, [](bool) {});
    EventTriggerListener::AddEventListener(EventTriggerType::PointerClick, nullptr, [](PointerEventData&) {});
    EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
}

TEST_F(WiredWidgets, AToggleListenerHearsEachNewState) {
    StartAudio();
    GameObject* g = Widget("Toggle", 100, 100);
    auto* toggle = g->AddComponent<Toggle>();
    std::vector<bool> states;
    EventTriggerListener::OnToggleValueChangedListener(toggle, [&](bool on) { states.push_back(on); });
    Tap(*g);
    Tap(*g);
    // The toggle starts on, so the two taps gave false and then true. Setting it to true again
    // changes nothing, and no third entry is expected.
    toggle->SetIsOn(true);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(Voices(), 0) << "toggles make no click sound";
}

// Get adds one listener to a widget, whose handlers hear the pointer with the widget and pos.
TEST_F(WiredWidgets, GetWiresThePointerHandlersOfAnyWidget) {
    GameObject* icon = Widget("Icon", 100, 100);
    EventTriggerListener* listener = EventTriggerListener::Get(icon);
    ASSERT_NE(listener, nullptr);
    // Asking again must return the same component, or handlers set earlier would sit on a
    // different listener from the one later callers get.
    EXPECT_EQ(EventTriggerListener::Get(icon), listener);
    listener->pos = 4;
    std::vector<std::string> calls;
    auto note = [&](const char* what) {
        // what is captured by value because the parameter is gone once note returns; calls is
        // captured by reference because it outlives the taps.
        return [&calls, what](GameObject* widget, int pos) {
            calls.push_back(std::string(what) + " " + widget->name + " " + std::to_string(pos));
        };
    };
    listener->onEnter = note("enter");
    listener->onPointDown = note("down");
    listener->onUp = note("up");
    listener->onClick = note("click");
    listener->onExit = note("exit");
    const Vector2 inside = Centre(*icon);
    // The mouse enters and leaves through moves, so these four events give five calls, with up
    // coming before click on release.
    events->PointerMove(UiEventSystem::kMousePointerId, inside);
    events->PointerDown(UiEventSystem::kMousePointerId, inside);
    events->PointerUp(UiEventSystem::kMousePointerId, inside);
    events->PointerMove(UiEventSystem::kMousePointerId, {1000, 600});
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Icon 4", "down Icon 4", "up Icon 4", "click Icon 4",
                                               "exit Icon 4"}));
    calls.clear();
    listener->onClick = nullptr;
    // Tap uses pointer 0, which behaves like a finger: it enters with the press and leaves with
    // the release, so enter and exit are heard without any moves.
    Tap(*icon);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Icon 4", "down Icon 4", "up Icon 4", "exit Icon 4"}))
        << "an unset handler is skipped";
}

// Each entry hears only its own kind of pointer event.
TEST_F(WiredWidgets, AddEventListenerCallsOnlyForItsTriggerType) {
    struct Case {
        EventTriggerType type;
        const char* name;
        int calls;  // over a hover in, a tap and a hover out with the mouse
    };
    const std::vector<Case> cases = {
        {EventTriggerType::PointerEnter, "enter", 1}, {EventTriggerType::PointerExit, "exit", 1},
        {EventTriggerType::PointerDown, "down", 1},   {EventTriggerType::PointerUp, "up", 1},
        {EventTriggerType::PointerClick, "click", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* icon = Widget(std::string("Icon ") + c.name, 100, 300);
        int calls = 0;
        std::vector<int> values;
        // Two listeners of the same type share the icon, one plain and one with extra values, so
        // this also shows that adding the second does not replace the first.
        EventTriggerListener::AddEventListener(c.type, icon, [&](PointerEventData&) { ++calls; });
        EventTriggerListener::AddEventListener(
            c.type, icon,
            [&](PointerEventData&, int a, int b) {
                values.insert(values.end(), {a, b});
            },
            5, 6);
        const Vector2 inside = Centre(*icon);
        events->PointerMove(UiEventSystem::kMousePointerId, inside);
        events->PointerDown(UiEventSystem::kMousePointerId, inside);
        events->PointerUp(UiEventSystem::kMousePointerId, inside);
        events->PointerMove(UiEventSystem::kMousePointerId, {1000, 600});
        EXPECT_EQ(calls, c.calls);
        // Exactly one pair means the listener ran once, with its values in the order given.
        EXPECT_EQ(values, (std::vector<int>{5, 6}));
        // The next icon lies in the same place, and these listeners refer to counters of this
        // round, so the icon has to be gone before the next one is tried.
        Destroy(icon);
        Frames(1);
    }
}
