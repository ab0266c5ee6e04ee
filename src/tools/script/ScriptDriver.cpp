/*
 * Runs a parsed script one command at a time against a ScriptHost. Run hands each command to
 * Execute, whose empty result means success and whose text is the reason to stop. Commands that
 * need time to pass run the game through Frame, which also moves the scripted fingers on. Widgets
 * are looked up by name when a command runs, and values asked for go to the output stream.
 */
#include "tools/script/ScriptDriver.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/DeviceClock.h"
#include "engine/app/InputEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/TouchKit.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "tools/autoplay/TouchDriver.h"
#include "tools/script/OpenWindows.h"
#include "tools/script/ScriptHost.h"
#include "tools/script/WidgetFinder.h"

namespace {

using Kind = ScriptCommand::Kind;
using ValueType = engine::SettingsStore::ValueType;

constexpr const char* kRunOver =
    "the program stopped (its window closed, or the game quit) before this was done";
// Frames a tap may take to go down, come up and be taken in; far more than it ever needs.
constexpr int kTapFrames = 120;
// A frame's seconds are summed in floating point: 60 frames of 1/60 s make a second.
constexpr double kSecondsSlack = 1e-6;

// Gives the shortest text that reads back as the same float, so 0.1f prints as 0.1. to_chars
// writes no closing zero, which is why the string is built up to end.
std::string FloatText(float value) {
    std::array<char, 32> text{};
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), ec == std::errc() ? end : text.data());
}

// Reads the text as a number only if the whole of it is one: "12" gives 12, while "12x", " 12",
// "+12" and an empty text give nothing. A value too large for T gives nothing either, so
// "3000000000" is no int but still reads as a float.
template <class T>
std::optional<T> ReadAs(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits the time into a day and the rest. 90061 seconds after the epoch is day 1 and 3661
// seconds, so it prints 1970-01-02 01:01:01. Rounding down keeps the rest from going negative for
// times before 1970.
std::string ClockText(engine::DeviceClock::LocalTime at) {
    using namespace std::chrono;
    const local_days day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(floor<seconds>(at - day));
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text.data();
}

}  // namespace

ScriptDriver::ScriptDriver(ScriptHost& host, std::ostream& out) : host_(host), out_(out) {}

// Defined here, where TouchDriver is a complete type, as deleting it through touch_ requires.
ScriptDriver::~ScriptDriver() = default;

// Made on first use, so a script without touches installs no touch kit from here. Restart drops
// the driver, and the next call makes one for the new world.
TouchDriver& ScriptDriver::Touch() {
    if (!touch_) touch_ = std::make_unique<TouchDriver>(engine::TouchKit::Install(host_.world()));
    return *touch_;
}

// The commands here step the game through this and not through the host directly, so that fingers
// in flight move on after each frame. False means the run is over, and the fingers are then not
// ticked.
bool ScriptDriver::Frame() {
    if (!host_.RunFrame()) return false;
    if (touch_) touch_->Tick();
    return true;
}

void ScriptDriver::Print(const ScriptCommand& c, const std::string& value) {
    // std::endl flushes, so a program reading the output sees each answer as soon as its command
    // has run.
    out_ << c.source << " = " << value << std::endl;
}

// Stops at the first command that fails and reports its line; the commands after it are not run. A
// script that reaches its end leaves no finger down.
std::optional<ScriptError> ScriptDriver::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands)
        if (std::string why = Execute(c); !why.empty()) return ScriptError{c.line, c.source + ": " + why};
    if (touch_) touch_->LiftAll();
    return std::nullopt;
}

std::string ScriptDriver::Execute(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Tap:
            return Tap(c.name);
        case Kind::Drag:
            return Drag(c);
        case Kind::Wait:
            return Wait(c.seconds);
        case Kind::Until:
            return Until(c.name, c.seconds);
        case Kind::Text:
            return Text(c);
        case Kind::Shown:
            // A widget that is not shown is an answer here and not a failure; the script goes on.
            Print(c, WidgetFinder(host_.world()).IsShown(c.name) ? "true" : "false");
            return {};
        case Kind::Window: {
            const OpenWindows open = OpenWindows::Now();
            Print(c, open.main + " " + open.popup);
            return {};
        }
        case Kind::Scene:
            Print(c, host_.world().ActiveScene().name());
            return {};
        case Kind::Get:
            return Get(c);
        case Kind::Set:
            return Set(c);
        case Kind::Clock:
            Print(c, ClockText(engine::DeviceClock::LocalNow()));
            return {};
        case Kind::ClockSet:
            engine::DeviceClock::SetLocal(engine::DeviceClock::LocalTime(c.at));
            return {};
        case Kind::ClockShift:
            engine::DeviceClock::Advance(c.shift);
            return {};
        case Kind::Restart:
            return Restart();
        case Kind::Screenshot:
            return host_.Screenshot(c.name);
        case Kind::Key:
            return Key(c.name);
        case Kind::Type:
            return Type(c);
    }
    // Reached only by a value outside the enum, since each Kind returns from its own case.
    return "unknown command";
}

// Finds the widget and a point on it that can be touched, then runs frames until the tap has come
// up, so the next command starts after it. A covered widget fails with the reason TouchPoint
// gives.
std::string ScriptDriver::Tap(const std::string& name) {
    const WidgetFinder finder(host_.world());
    const WidgetFinder::Found found = finder.Find(name);
    if (!found.widget) return found.error;
    std::string covered;
    const std::optional<engine::Vector2> at = finder.TouchPoint(*found.widget, covered);
    if (!at) return covered;
    TouchDriver& touch = Touch();
    touch.TapAt(*at);
    for (int frames = 0; touch.tapsInFlight() > 0; ++frames) {
        // Frames are counted from 0 and the test is "greater than", so 121 frames run before the
        // tap is given up.
        if (frames > kTapFrames) return "the tap never came up";
        if (!Frame()) return kRunOver;
    }
    return {};
}

std::string ScriptDriver::Drag(const ScriptCommand& c) {
    const WidgetFinder finder(host_.world());
    const WidgetFinder::Found found = finder.Find(c.name);
    if (!found.widget) return found.error;
    std::string covered;
    const std::optional<engine::Vector2> from = finder.TouchPoint(*found.widget, covered);
    if (!from) return covered;
    TouchDriver& touch = Touch();
    // A finger of its own, apart from the taps' numbers.
    const int finger = TouchDriver::kFirstTapFinger - 1;
    const engine::Vector2 by(static_cast<float>(c.dx), static_cast<float>(c.dy));
    touch.Down(finger, *from);
    // The press gets a frame of its own before the finger starts to move.
    if (!Frame()) return kRunOver;
    for (int step = 1; step <= kDragSteps; ++step) {
        // Each position is reckoned from the starting point and not from the last one, so rounding
        // does not build up, and the last step, where the fraction is 1, lands on the full
        // distance. The cast keeps the division from being done in whole numbers.
        touch.Move(finger, *from + by * (static_cast<float>(step) / kDragSteps));
        if (!Frame()) return kRunOver;
    }
    touch.Up(finger);
    // One frame takes the release in, the next shows what it did.
    return Frame() && Frame() ? std::string() : kRunOver;
}

// Waits by the engine's real time while frames run, so the time passed is at least the one asked
// for, less the slack. Zero seconds runs no frame at all.
std::string ScriptDriver::Wait(double seconds) {
    const double start = engine::Time::realtimeAsDouble();
    while (engine::Time::realtimeAsDouble() - start < seconds - kSecondsSlack)
        if (!Frame()) return kRunOver;
    return {};
}

// Looks before it checks the time, so a widget already shown succeeds without a frame, even with a
// timeout of 0. The finder is made anew on each pass, from the world as it is then.
std::string ScriptDriver::Until(const std::string& name, double timeout) {
    const double start = engine::Time::realtimeAsDouble();
    while (!WidgetFinder(host_.world()).IsShown(name)) {
        // A name with a slash is taken as a path, and the message then says "at" instead of
        // "named".
        if (engine::Time::realtimeAsDouble() - start >= timeout - kSecondsSlack)
            return "no widget " + std::string(name.find('/') == std::string::npos ? "named" : "at") + " '" +
                   name + "' was shown within " + FloatText(static_cast<float>(timeout)) +
                   " s (the scene is '" + host_.world().ActiveScene().name() + "')";
        if (!Frame()) return kRunOver;
    }
    return {};
}

std::string ScriptDriver::Text(const ScriptCommand& c) {
    const WidgetFinder finder(host_.world());
    const WidgetFinder::Found found = finder.Find(c.name);
    if (!found.widget) return found.error;
    std::string text, error;
    if (!finder.TextOf(*found.widget, text, error)) return error;
    Print(c, text);
    return {};
}

// An unset key prints "(unset)" and does not fail. Text is printed without quotes, so the text 5
// and the number 5 look the same here.
std::string ScriptDriver::Get(const ScriptCommand& c) {
    const engine::SettingsStore& store = engine::SettingsStore::Current();
    switch (store.TypeOf(c.name)) {
        case ValueType::None:
            Print(c, "(unset)");
            break;
        case ValueType::Int:
            Print(c, std::to_string(store.GetInt(c.name)));
            break;
        case ValueType::Float:
            Print(c, FloatText(store.GetFloat(c.name)));
            break;
        case ValueType::String:
            Print(c, store.GetString(c.name));
            break;
    }
    return {};
}

// A key that exists keeps its type: "5" is stored as a float in a float key and as text in a text
// key, and "2.5" is refused for a whole number.
std::string ScriptDriver::Set(const ScriptCommand& c) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    const ValueType type = store.TypeOf(c.name);
    const std::optional<int> whole = ReadAs<int>(c.value);
    std::optional<float> real = ReadAs<float>(c.value);
    // from_chars also accepts "inf" and "nan"; dropping them here makes a float key refuse them
    // and a new key store them as text.
    if (real && !std::isfinite(*real)) real.reset();
    switch (type) {
        case ValueType::Int:
            if (!whole) return "'" + c.name + "' holds a whole number, and '" + c.value + "' is not one";
            store.SetInt(c.name, *whole);
            return {};
        case ValueType::Float:
            if (!real) return "'" + c.name + "' holds a number, and '" + c.value + "' is not one";
            store.SetFloat(c.name, *real);
            return {};
        case ValueType::String:
            store.SetString(c.name, c.value);
            return {};
        case ValueType::None:
            // A new key takes the type its value reads as.
            if (whole)
                store.SetInt(c.name, *whole);
            else if (real)
                store.SetFloat(c.name, *real);
            else
                store.SetString(c.name, c.value);
            return {};
    }
    return {};
}

std::string ScriptDriver::Restart() {
    // The fingers belong to the world that ends.
    touch_.reset();
    return host_.Restart();
}

// Hands the event to the current application without running a frame; ScriptDriver::Send runs the
// frame that follows.
std::string ScriptHost::SendEvent(const engine::InputEvent& event) {
    engine::Application* app = engine::Application::Current();
    if (!app) return "there is no running game to send keys to";
    app->DispatchEvent(event);
    return {};
}

// One frame for each event, so a key's press and its release are handed over in different frames.
std::string ScriptDriver::Send(const engine::InputEvent& event) {
    if (std::string why = host_.SendEvent(event); !why.empty()) return why;
    if (!Frame()) return "the game stopped";
    return {};
}

std::string ScriptDriver::Key(const std::string& name) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.keyName = name;
    constexpr std::string_view kAlt = "Alt+";
    // "Alt+Return" sends Return with alt set. The size check leaves a bare "Alt+" as a key name,
    // so keyName does not become empty.
    if (name.size() > kAlt.size() && std::string_view(name).substr(0, kAlt.size()) == kAlt) {
        e.alt = true;
        e.keyName = name.substr(kAlt.size());
    }
    if (std::string why = Send(e); !why.empty()) return why;
    // The same event is sent again with just its type changed, so the release carries the same key
    // and alt state as the press.
    e.type = engine::InputEvent::Type::KeyUp;
    return Send(e);
}

// Replaces what the field holds. The tap gives it the focus, End puts the caret behind the text so
// that Backspace can clear it from there, then the new text goes in as one event and Return
// follows.
std::string ScriptDriver::Type(const ScriptCommand& c) {
    const WidgetFinder finder(host_.world());
    const WidgetFinder::Found found = finder.Find(c.name);
    if (!found.widget) return found.error;
    auto* field = found.widget->GetComponent<engine::InputField>();
    if (!field) return "'" + c.name + "' is not an input field";
    if (std::string why = Tap(c.name); !why.empty()) return why;
    if (!field->isFocused()) return "'" + c.name + "' took no typing when tapped (not interactable?)";
    if (std::string why = Key("End"); !why.empty()) return why;
    // Counted in code points and not bytes, so a two-byte letter such as é gets one Backspace. The
    // count is taken once, before the text shrinks; a text of five letters takes five key presses,
    // which is ten frames.
    for (size_t n = engine::utf8::CodePointCount(field->text()); n > 0; --n)
        if (std::string why = Key("Backspace"); !why.empty()) return why;
    engine::InputEvent typed;
    typed.type = engine::InputEvent::Type::TextInput;
    typed.text = c.value;
    if (std::string why = Send(typed); !why.empty()) return why;
    return Key("Return");
}
