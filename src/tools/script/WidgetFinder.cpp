/*
 * Finds widgets by name in a snapshot of the UI taken in the constructor, and works out what they
 * say and where a finger can land on them. The walk stores a node for each visited object in draw
 * order, and the later steps use that order to tell what lies over what. Find narrows the shown
 * matches to the top-most one, TextOf reads a widget and TouchPoint asks the event system for an
 * uncovered point. Nodes hold pointers and rectangles that are not refreshed, so a finder must not
 * be kept once objects may have moved or been destroyed.
 */
#include "tools/script/WidgetFinder.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTreeWalk.h"

namespace {

// "Menu/Shop/Buy" gives Menu, Shop and Buy. At least one segment comes out, even for an empty
// name, so back() on the result is valid. The segments are views into `name`.
std::vector<std::string_view> Segments(std::string_view name) {
    std::vector<std::string_view> out;
    for (size_t slash; (slash = name.find('/')) != std::string_view::npos; name.remove_prefix(slash + 1))
        out.push_back(name.substr(0, slash));
    out.push_back(name);
    return out;
}

// The smallest rectangle around both: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}.
engine::UiRect Union(const engine::UiRect& a, const engine::UiRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return !engine::RectEmpty(engine::RectIntersection(a, b));
}

// Goes down the transform tree instead of the stored nodes, so it also reaches objects the UI walk
// did not visit.
bool AnyMatch(const engine::GameObject& object, std::string_view name) {
    if (WidgetFinder::Matches(object, name)) return true;
    for (const engine::Transform* child : object.transform().Children())
        if (AnyMatch(child->gameObject(), name)) return true;
    return false;
}

}  // namespace

WidgetFinder::WidgetFinder(engine::World& world) : world_(world) {
    // Comes before the walk so that the rectangles read there are up to date.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 size = engine::Canvas::ScreenSize();
    const engine::UiRect screen{0, 0, size.x, size.y};
    engine::UiTreeWalk::Visit([&](const engine::UiNode& n) {
        Node node;
        node.object = n.object;
        const engine::Transform* parent = n.object->transform().GetParent();
        // The lookup works because the walk reaches a parent before its children. An object whose
        // parent was not visited gets no parent index and ends its chain like a root.
        if (auto it = parent ? index_.find(&parent->gameObject()) : index_.end(); it != index_.end())
            node.parent = it->second;
        // Cut to the screen and to the clip area, so something scrolled out of view ends up empty
        // and counts as not shown.
        engine::UiRect bounds = engine::RectIntersection(n.frame.ScreenBounds(), screen);
        if (n.hasClip) bounds = engine::RectIntersection(bounds, n.clip);
        node.bounds = bounds;
        node.shown = n.alpha > 0 && !engine::RectEmpty(bounds);
        index_[n.object] = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
    });
    // Children come after their parents, so going backwards gathers every subtree upwards.
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        Node& n = nodes_[i];
        n.subtreeShown = n.shown;
        n.subtree = n.bounds;
        n.last = i;
    }
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[i];
        if (n.parent < 0) continue;
        Node& p = nodes_[n.parent];
        // `last` becomes the highest index in the subtree: with panel 0, button 1 and its label 2,
        // node 1 gets 2 and then so does node 0. This stands before the shown test so that hidden
        // parts are counted too.
        p.last = std::max(p.last, n.last);
        if (!n.subtreeShown) continue;
        // A parent with nothing shown so far contributes no area of its own, so the child's area
        // replaces its bounds instead of joining them.
        p.subtree = p.subtreeShown ? Union(p.subtree, n.subtree) : n.subtree;
        p.subtreeShown = true;
    }
}

std::string WidgetFinder::PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform().GetParent(); t; t = t->GetParent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Compares from the last segment upwards, each one with the direct parent of the one before.
// "Shop/Buy" matches an object at Menu/Shop/Buy, but "Menu/Buy" does not. A name with more
// segments than the object has ancestors runs out of parents and fails.
bool WidgetFinder::Matches(const engine::GameObject& object, std::string_view name) {
    const std::vector<std::string_view> segments = Segments(name);
    const engine::GameObject* at = &object;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!at || at->name != *it) return false;
        const engine::Transform* parent = at->transform().GetParent();
        at = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}

std::vector<int> WidgetFinder::ShownMatches(std::string_view name) const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        if (nodes_[i].shown && Matches(*nodes_[i].object, name)) out.push_back(i);
    return out;
}

// Expects two different nodes: for equal indices it would answer true, so Find leaves that pair
// out.
bool WidgetFinder::Above(int a, int b) const {
    std::vector<int> chainA, chainB;
    for (int i = a; i >= 0; i = nodes_[i].parent) chainA.push_back(i);
    for (int i = b; i >= 0; i = nodes_[i].parent) chainB.push_back(i);
    // A widget inside another is drawn over it.
    if (std::find(chainA.begin(), chainA.end(), b) != chainA.end()) return true;
    if (std::find(chainB.begin(), chainB.end(), a) != chainB.end()) return false;
    // Root first; step down while both chains go through the same node.
    std::reverse(chainA.begin(), chainA.end());
    std::reverse(chainB.begin(), chainB.end());
    // Neither widget is in the other's chain by now, so the chains must differ before the shorter
    // one ends and the loop needs no bounds check.
    size_t split = 0;
    while (chainA[split] == chainB[split]) ++split;
    // Whole branches are compared, not the two widgets. With chains 0, 4, 5 and 0, 1, 2 the
    // branches are 4 and 1: a button in a dialog wins over one in the panel behind it if dialog
    // and panel overlap, even where the buttons do not.
    const int branchA = chainA[split], branchB = chainB[split];
    const Node& na = nodes_[branchA];
    const Node& nb = nodes_[branchB];
    // Indices follow the draw order.
    return branchA > branchB && na.subtreeShown && nb.subtreeShown && Overlap(na.subtree, nb.subtree);
}

// Does not look at whether a match is shown. The answer means "hidden" only because Find asks
// after it has found no shown match.
bool WidgetFinder::ExistsHidden(std::string_view name) const {
    for (engine::Scene* scene : world_.LoadedScenes())
        for (const engine::GameObject* root : scene->Roots())
            if (AnyMatch(*root, name)) return true;
    return false;
}

WidgetFinder::Found WidgetFinder::Find(std::string_view name) const {
    const std::vector<int> matches = ShownMatches(name);
    const char* at = name.find('/') == std::string_view::npos ? "named" : "at";
    if (matches.empty()) {
        std::string error = std::string("no shown widget ") + at + " '" + std::string(name) + "'";
        if (ExistsHidden(name)) error += " (there is one, but it is not shown)";
        return {nullptr, error};
    }
    // Keeps the matches that no other match lies above. Of two nested widgets with the same name
    // the inner one stays; two side by side both stay and lead to the error below.
    std::vector<int> top;
    for (int m : matches)
        if (std::none_of(matches.begin(), matches.end(),
                         [&](int other) { return other != m && Above(other, m); }))
            top.push_back(m);
    if (top.size() == 1) return {nodes_[top.front()].object, {}};
    std::string error =
        "several shown widgets " + std::string(at) + " '" + std::string(name) + "', none above the others:";
    for (int m : top) error += " " + PathOf(*nodes_[m].object) + ";";
    error.back() = ' ';
    error += "(name one by its parent, \"Parent/" + std::string(Segments(name).back()) + "\")";
    return {nullptr, error};
}

bool WidgetFinder::IsShown(std::string_view name) const {
    return !ShownMatches(name).empty();
}

// The widget's own label comes first, then its input field, and only then the shown labels below
// it. Exactly one such label is needed: a button holding "Buy" reads as "Buy", but one that also
// holds a price label fails and lists both paths. On failure `text` is left alone.
bool WidgetFinder::TextOf(const engine::GameObject& widget, std::string& text, std::string& error) const {
    if (auto* label = widget.GetComponent<engine::Text>()) {
        text = label->text;
        return true;
    }
    if (auto* field = widget.GetComponent<engine::InputField>()) {
        text = field->text();
        return true;
    }
    std::vector<const engine::Text*> labels;
    std::string paths;
    for (const Node& n : nodes_) {
        auto* label = n.shown && n.object != &widget ? n.object->GetComponent<engine::Text>() : nullptr;
        if (!label) continue;
        for (const engine::Transform* t = n.object->transform().GetParent(); t; t = t->GetParent())
            if (&t->gameObject() == &widget) {
                labels.push_back(label);
                paths += " " + PathOf(*n.object) + ";";
                break;
            }
    }
    if (labels.size() == 1) {
        text = labels.front()->text;
        return true;
    }
    if (labels.empty()) {
        error = "'" + widget.name + "' shows no text";
    } else {
        paths.back() = ' ';
        error = "'" + widget.name + "' shows several texts:" + paths + "(name the one to read)";
    }
    return false;
}

std::optional<engine::Vector2> WidgetFinder::TouchPoint(const engine::GameObject& widget,
                                                        std::string& why) const {
    engine::UiEventSystem* ui = engine::UiEventSystem::Current();
    const auto self = index_.find(&widget);
    if (!ui) {
        why = "this world has no UI event system to take touches";
        return std::nullopt;
    }
    if (self == index_.end() || !nodes_[self->second].shown) {
        why = "'" + widget.name + "' is not shown";
        return std::nullopt;
    }
    const Node& node = nodes_[self->second];
    // Only what is drawn after the widget and its parts lies over it.
    auto over = [&](const engine::Vector2& p) -> engine::GameObject* {
        // With the widget at index 4 and its `last` at 7, a hit on 6 is its own part and leaves
        // the point free, while a hit on 9 covers it. A hit without a node counts as a cover; no
        // hit at all does not.
        engine::GameObject* hit = ui->Raycast(p);
        const auto at = hit ? index_.find(hit) : index_.end();
        if (!hit || (at != index_.end() && at->second <= node.last)) return nullptr;
        return hit;
    };
    const engine::UiRect& r = node.bounds;
    // The bounds are already cut to the visible part, so this is the middle of what can be seen,
    // not of the full widget.
    const engine::Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    engine::GameObject* cover = over(centre);
    if (!cover) return centre;
    // If the centre is covered, a grid of 25 points is tried row by row and the first free one is
    // taken. On a 200 by 50 area it starts 20 and 5 in from the corner and moves in steps of 40
    // and 10.
    constexpr std::array<float, 5> kSteps{0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (float fy : kSteps)
        for (float fx : kSteps)
            if (const engine::Vector2 p(r.x + r.width * fx, r.y + r.height * fy); !over(p)) return p;
    // Names what covers the centre, though other things may cover the grid points.
    why = "'" + widget.name + "' cannot be touched: '" + PathOf(*cover) + "' lies over it";
    return std::nullopt;
}
