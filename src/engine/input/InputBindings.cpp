#include "engine/input/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw ContentError("input bindings " + file_ + ": " + where + ": " + why);
    }

    void OnlyKeys(const nlohmann::json& obj, const std::string& where, std::set<std::string> allowed) const {
        if (!obj.is_object()) Fail(where, "expected an object");
        for (auto& [key, value] : obj.items())
            if (!allowed.count(key)) Fail(where, "unknown entry \"" + key + "\"");
    }

    std::string Text(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_string() || j.get<std::string>().empty()) Fail(where, "expected a non-empty text");
        return j.get<std::string>();
    }

    float Number(const nlohmann::json& j, const std::string& where, float lo, float hi) const {
        if (!j.is_number()) Fail(where, "expected a number");
        auto v = j.get<float>();
        if (v < lo || v > hi) Fail(where, "must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }

    std::map<std::string, std::string> TextMap(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object of names");
        std::map<std::string, std::string> out;
        for (auto& [key, value] : j.items()) out[key] = Text(value, where + "." + key);
        return out;
    }

private:
    const std::string& file_;
};

}  // namespace

std::string InputBindings::KeyForButton(const std::string& button) const {
    std::string best;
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
    Reader r(file);
    r.OnlyKeys(j, "file", {"keys", "mouse", "gamepad", "releasePointerKey"});
    InputBindings b;
    if (j.contains("keys"))
        for (auto& [key, button] : r.TextMap(j["keys"], "keys")) b.keys[LowerCase(key)] = button;
    if (j.contains("releasePointerKey"))
        b.releasePointerKey = LowerCase(r.Text(j["releasePointerKey"], "releasePointerKey"));

    if (j.contains("mouse")) {
        const auto& m = j["mouse"];
        r.OnlyKeys(m, "mouse", {"buttons", "look", "pixelsPerUnit"});
        if (m.contains("buttons")) {
            for (auto& [key, button] : r.TextMap(m["buttons"], "mouse.buttons")) {
                int number = 0;
                try {
                    size_t used = 0;
                    number = std::stoi(key, &used);
                    if (used != key.size()) throw std::invalid_argument(key);
                } catch (const std::exception&) {
                    r.Fail("mouse.buttons",
                           "\"" + key + "\" is not a button number (1 left, 2 middle, 3 right)");
                }
                if (number < 1 || number > 5) r.Fail("mouse.buttons", "button " + key + " does not exist");
                b.mouseButtons[number] = button;
            }
        }
        if (m.contains("look")) b.mouseLook = r.Text(m["look"], "mouse.look");
        if (m.contains("pixelsPerUnit"))
            b.mousePixelsPerUnit = r.Number(m["pixelsPerUnit"], "mouse.pixelsPerUnit", 0.01f, 10000);
    }

    if (j.contains("gamepad")) {
        const auto& g = j["gamepad"];
        r.OnlyKeys(g, "gamepad", {"deadzone", "sticks", "triggers", "buttons"});
        if (g.contains("deadzone")) b.gamepadDeadzone = r.Number(g["deadzone"], "gamepad.deadzone", 0, 0.95f);
        if (g.contains("sticks")) {
            if (!g["sticks"].is_array()) r.Fail("gamepad.sticks", "expected a list");
            for (size_t i = 0; i < g["sticks"].size(); ++i) {
                const auto& s = g["sticks"][i];
                std::string where = "gamepad.sticks[" + std::to_string(i) + "]";
                r.OnlyKeys(s, where, {"x", "y", "control", "scale"});
                for (const char* k : {"x", "y", "control"})
                    if (!s.contains(k)) r.Fail(where, std::string("needs \"") + k + "\"");
                Stick stick{r.Text(s["x"], where + ".x"), r.Text(s["y"], where + ".y"),
                            r.Text(s["control"], where + ".control")};
                if (s.contains("scale")) stick.scale = r.Number(s["scale"], where + ".scale", 0.01f, 10);
                b.sticks.push_back(stick);
            }
        }
        if (g.contains("triggers")) {
            if (!g["triggers"].is_array()) r.Fail("gamepad.triggers", "expected a list");
            for (size_t i = 0; i < g["triggers"].size(); ++i) {
                const auto& t = g["triggers"][i];
                std::string where = "gamepad.triggers[" + std::to_string(i) + "]";
                r.OnlyKeys(t, where, {"axis", "button", "press", "release"});
                for (const char* k : {"axis", "button"})
                    if (!t.contains(k)) r.Fail(where, std::string("needs \"") + k + "\"");
                Trigger trig{r.Text(t["axis"], where + ".axis"), r.Text(t["button"], where + ".button")};
                if (t.contains("press")) trig.press = r.Number(t["press"], where + ".press", 0.01f, 1);
                if (t.contains("release")) trig.release = r.Number(t["release"], where + ".release", 0, 1);
                if (trig.release > trig.press) r.Fail(where, "release must not exceed press");
                b.triggers.push_back(trig);
            }
        }
        if (g.contains("buttons")) b.gamepadButtons = r.TextMap(g["buttons"], "gamepad.buttons");
    }
    return b;
}

InputBindings InputBindings::Load(const std::string& asset) {
    return FromJson(Resources::LoadJson(asset), asset);
}

const std::string& InputBindings::ButtonForKey(const std::string& keyName) const {
    static const std::string kNone;
    auto it = keys.find(LowerCase(keyName));
    return it == keys.end() ? kNone : it->second;
}

}  // namespace engine
