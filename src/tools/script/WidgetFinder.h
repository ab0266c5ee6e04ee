#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// The UI as it is drawn at one moment, searched by name as a person reads widgets off the screen.
//
// A widget is shown when the UI walk reaches it (it and its parents are active under a canvas,
// and no mask clips it away), the canvas groups above it leave it some alpha, and some of its
// rect lies on the screen inside its masks.
//
// A NAME is an object name ("Button_Close") or a path of names ending at the widget, each the
// parent of the next ("ShopPlane/Button_Close"). Of several shown widgets that match, one lies
// above another when, where their branches of the UI tree part, its branch is drawn later and
// the two branches overlap on the screen (a popup over the window below it; a widget over its
// parent); rows of a list side by side lie above none of each other. The top-most is the one
// no other lies above; when there are several such, the name is ambiguous.
class WidgetFinder {
public:
    // Lays the UI out and walks it now. `world` is searched for hidden widgets, to say so.
    explicit WidgetFinder(engine::World& world);

    struct Found {
        engine::GameObject* widget = nullptr;
        // Why there is none: no shown widget of that name, or several top-most ones (listed).
        std::string error;
    };
    Found Find(std::string_view name) const;
    bool IsShown(std::string_view name) const;
    // The text `widget` shows: its own label or text field, else the one label shown inside it.
    // False (with `error`) when it shows none or several.
    bool TextOf(const engine::GameObject& widget, std::string& text, std::string& error) const;

    // Where a finger lands on the shown `widget` with nothing drawn over it there: its rect's
    // centre, else the first such point of a 5 x 5 grid. What the finger meets may be the widget,
    // a part of it, or what it is drawn on (a label takes no touch; its button does), as for a
    // person. None (with `why`) when the widget is covered or off the screen.
    std::optional<engine::Vector2> TouchPoint(const engine::GameObject& widget, std::string& why) const;

    // Names from the root down, "/" between ("Splash Canvas/BottomGrid/SliderContent").
    static std::string PathOf(const engine::GameObject& object);
    static bool Matches(const engine::GameObject& object, std::string_view name);

private:
    struct Node {
        engine::GameObject* object = nullptr;
        int parent = -1;
        bool shown = false;
        // On screen, clipped; and the union of the shown rects of its subtree.
        engine::UiRect bounds{};
        engine::UiRect subtree{};
        bool subtreeShown = false;
        // The last node of its subtree (nodes are in draw order, a subtree in one run).
        int last = 0;
    };

    std::vector<int> ShownMatches(std::string_view name) const;
    // Whether node `a` lies above node `b` (see the class comment).
    bool Above(int a, int b) const;
    bool ExistsHidden(std::string_view name) const;

    engine::World& world_;
    std::vector<Node> nodes_;
    std::map<const engine::GameObject*, int> index_;
};
