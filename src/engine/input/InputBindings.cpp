/*
 * Turns a JSON binding file into lookup tables, and answers which button a key drives and which
 * key or mouse button drives a given button. Load fetches the asset and hands it to FromJson,
 * which checks ranges while reading, so the touch kit can use the numbers as they are. Key names
 * are stored in lower case, and ButtonForKey folds its argument the same way.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/JsonReader.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// A name: a text that is not empty.
std::string Name(JsonReader& r, const std::string& key) {
    std::string name;
    r.Field(key, name);
    if (name.empty()) r.Fail(key, "expected a non-empty text");
    return name;
}

// An object of names keyed by name.
std::map<std::string, std::string> Names(JsonReader& r, const std::string& key) {
    std::map<std::string, std::string> out;
    if (!r.Has(key)) return out;
    JsonReader& names = r.Object(key);
    for (const std::string& k : names.Keys()) out[k] = Name(names, k);
    return out;
}

}  // namespace

std::string InputBindings::KeyForButton(const std::string& button) const {
    std::string best;
    // The map runs in alphabetical order and only a strictly shorter key replaces the best so far,
    // so ties go to the earlier name: among "s", "up" and "w" the result is "s".
    for (const auto& [key, bound] : keys)
        if (bound == button && (best.empty() || key.size() < best.size())) best = key;
    return best;
}

int InputBindings::MouseButtonFor(const std::string& button) const {
    for (const auto& [number, bound] : mouseButtons)
        if (bound == button) return number;
    return 0;
}

std::string InputBindings::LowerCase(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

InputBindings InputBindings::FromJson(const nlohmann::json& j, const std::string& file) {
    JsonReader r(j, file);
    InputBindings b;
    // Names returns a sorted map with capitals first, so when both "W" and "w" are given, the
    // entry for "w" overwrites the other.
    for (auto& [key, button] : Names(r, "keys")) b.keys[LowerCase(key)] = button;
    if (r.Has("releasePointerKey")) b.releasePointerKey = LowerCase(Name(r, "releasePointerKey"));

    if (r.Has("mouse")) {
        JsonReader& m = r.Object("mouse");
        if (m.Has("buttons")) {
            JsonReader& buttons = m.Object("buttons");
            for (const std::string& key : buttons.Keys()) {
                int number = 0;
                try {
                    size_t used = 0;
                    number = std::stoi(key, &used);
                    // stoi stops at the first character that is not a digit: "1x" gives 1 with one
                    // of two characters used, and must not pass as button 1.
                    if (used != key.size()) throw std::invalid_argument(key);
                } catch (const std::exception&) {
                    buttons.Fail(key, "is not a button number (1 left, 2 middle, 3 right)");
                }
                if (number < 1 || number > 5) buttons.Fail(key, "there is no mouse button " + key);
                b.mouseButtons[number] = Name(buttons, key);
            }
        }
        if (m.Has("look")) b.mouseLook = Name(m, "look");
        if (m.Has("wheelUp")) b.wheelUp = Name(m, "wheelUp");
        if (m.Has("wheelDown")) b.wheelDown = Name(m, "wheelDown");
        // The touch kit divides mouse motion by this value, so the lower limit keeps the divisor
        // above zero.
        m.Field("pixelsPerUnit", b.mousePixelsPerUnit, 0.01f, 10000.f);
    }

    if (r.Has("gamepad")) {
        JsonReader& g = r.Object("gamepad");
        // The touch kit divides by 1 minus the dead zone; the upper limit keeps that divisor at
        // 0.05 or more.
        g.Field("deadzone", b.gamepadDeadzone, 0.f, 0.95f);
        for (JsonReader& s : g.Objects("sticks")) {
            s.Require({"x", "y", "control"});
            Stick stick{Name(s, "x"), Name(s, "y"), Name(s, "control")};
            s.Field("scale", stick.scale, 0.01f, 10.f);
            b.sticks.push_back(stick);
        }
        for (JsonReader& t : g.Objects("triggers")) {
            t.Require({"axis", "button"});
            Trigger trig{Name(t, "axis"), Name(t, "button")};
            t.Field("press", trig.press, 0.01f, 1.f);
            t.Field("release", trig.release, 0.f, 1.f);
            t.Finish();
            // With press 0.3 and release 0.5, a trigger resting at 0.4 would press on one event
            // and let go on the next.
            if (trig.release > trig.press) t.Fail("release", "must not exceed press");
            b.triggers.push_back(trig);
        }
        b.gamepadButtons = Names(g, "buttons");
    }
    r.Finish();
    return b;
}

InputBindings InputBindings::Load(const std::string& asset) {
    return FromJson(Resources::LoadJson(asset), asset);
}

const std::string& InputBindings::ButtonForKey(const std::string& keyName) const {
    // The result is a reference, so the answer for an unbound key must outlive the call.
    static const std::string kNone;
    auto it = keys.find(LowerCase(keyName));
    return it == keys.end() ? kNone : it->second;
}

}  // namespace engine
