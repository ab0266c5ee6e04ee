/*
 * Taps through the menus one action at a time until the map's scene is active. Act runs once a
 * frame and first deals with arrival, running out of patience, videos, and taps, drags or pauses
 * still under way; only then does it close a window, open the map screen or call OnMapScreen.
 * There step_ moves on only when its widget was found, so a widget not yet showing is simply tried
 * again next frame.
 */
#include "tools/autoplay/MenuPilot.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "profile/MapTable.h"
#include "tools/autoplay/Autopilot.h"
#include "tools/autoplay/TouchDriver.h"
#include "tools/script/OpenWindows.h"
#include "tools/script/WidgetFinder.h"

MenuPilot::MenuPilot(TouchDriver& touch, std::string mode, std::string map, std::optional<int> level)
    : touch_(touch), mode_(std::move(mode)), map_(std::move(map)), level_(level) {
    const MapRecord* record = MapTable::Instance().Find(map_);
    if (!record) return;
    scene_ = record->scene;
    // The map itself is in this list too; ScrollTowardsMap needs its index.
    for (const MapRecord& m : MapTable::Instance().Maps())
        if (m.IsDeathmatch() == record->IsDeathmatch()) siblings_.push_back(m.name);
}

namespace {

constexpr int kDragSteps = 12;
// An id just below the first tap finger keeps the drag apart from the taps.
constexpr int kDragFinger = TouchDriver::kFirstTapFinger - 1;

}  // namespace

// Spreads a drag over 14 calls: down, 12 moves, up. A byY of -120 moves the finger 10 pixels a
// call. The call that lifts it still returns true, so no tap follows in the same frame.
bool MenuPilot::Dragging() {
    if (!drag_) return false;
    Drag& d = *drag_;
    if (d.step == 0) {
        touch_.Down(kDragFinger, {d.fromX, d.fromY});
    } else if (d.step <= kDragSteps) {
        touch_.Move(kDragFinger, {d.fromX, d.fromY + d.byY * static_cast<float>(d.step) / kDragSteps});
    } else {
        touch_.Up(kDragFinger);
        drag_.reset();
        pause_ = kTapPause;
        return true;
    }
    ++d.step;
    return true;
}

bool MenuPilot::ScrollTowardsMap(engine::World& world) {
    const WidgetFinder finder(world);
    const auto target = std::find(siblings_.begin(), siblings_.end(), map_) - siblings_.begin();
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(siblings_.size()); ++i)
        if (finder.IsShown(siblings_[i])) {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0) return false;
    // Drag the neighbour nearest the map by its own height, towards where the map lies.
    const bool below = target > last;
    const WidgetFinder::Found by = finder.Find(siblings_[below ? last : first]);
    if (!by.widget) return false;
    const std::optional<engine::UiRect> rect = TouchDriver::ScreenRect(by.widget);
    if (!rect) return false;
    // Only sets the drag up; Dragging plays it over the following frames.
    drag_ =
        Drag{rect->x + rect->width / 2, rect->y + rect->height / 2, below ? -rect->height : rect->height, 0};
    return true;
}

std::string MenuPilot::TabName() const {
    if (mode_ == "team") return "Button_Team";
    if (mode_ == "solo") return "Button_Solo";
    // Every mode other than team and solo uses this tab.
    return "Button_Normal";
}

bool MenuPilot::TapShown(engine::World& world, const std::string& name) {
    const WidgetFinder finder(world);
    const WidgetFinder::Found found = finder.Find(name);
    if (!found.widget) return false;
    std::string covered;
    const std::optional<engine::Vector2> at = finder.TouchPoint(*found.widget, covered);
    // A widget without a point to touch counts as not there: no tap, no pause, and the caller
    // keeps its step.
    if (!at) return false;
    touch_.TapAt(*at);
    pause_ = kTapPause;
    return true;
}

void MenuPilot::Act(engine::World& world, double dt) {
    if (arrived_ || !problem_.empty()) return;
    elapsed_ += dt;
    const std::string scene = world.ActiveScene().name();
    // Checked before the patience, so arriving in the very frame it runs out still counts.
    if (scene == scene_) {
        arrived_ = true;
        return;
    }
    const OpenWindows open = OpenWindows::Now();
    const std::string seen = scene + " " + open.main + " " + open.popup;
    if (seen != lastSeen_) {
        engine::Log::Debug("menu pilot: scene '{}', window {}, popup {}", scene, open.main, open.popup);
        lastSeen_ = seen;
    }
    if (elapsed_ > kPatience) {
        problem_ = "the menus never led to the match (stuck on scene '" + scene + "', window " + open.main +
                   ", popup " + open.popup + ")";
        return;
    }
    // While a video is being handled nothing else happens and pause_ stands still, but elapsed_
    // keeps growing.
    if (Autopilot::HandleVideo(touch_, videos_)) return;
    // The pause starts to run down only after the taps and the drag have finished.
    if (touch_.tapsInFlight() > 0 || Dragging()) return;
    if (pause_ > 0) {
        pause_ -= dt;
        return;
    }
    if (scene != LoadingScenesManager::s_StartScene || step_ == Step::Waiting) return;

    // The main menu lies under every window (none open); the map screen is the window
    // MapChoosePlane. Anything else on top was opened by the menu itself, and a player closes it.
    const bool menuOnTop = open.popup == "none" && (open.main == "MapChoosePlane" || open.main == "none");
    // Without this the loading window would be taken for one to close.
    if (open.main == "Loading") return;
    if (!menuOnTop) {
        TapShown(world, "Button_Close");
        return;
    }
    if (WidgetFinder(world).IsShown("Button_Play")) {
        OnMapScreen(world);
    } else {
        // With no play button showing, the map screen is not open, so its steps start over from
        // the tab.
        step_ = Step::Tab;
        TapShown(world, "Menu_Map");
    }
}

void MenuPilot::OnMapScreen(engine::World& world) {
    const WidgetFinder finder(world);
    // The lock notice comes before any step; after its button is tapped, the map has to be chosen
    // again.
    if (finder.IsShown("LockTips")) {
        if (TapShown(world, "Button_UnLockMap")) step_ = Step::Map;
        return;
    }
    switch (step_) {
        case Step::Tab:
            // The tab's page is open once its map buttons show.
            if (std::any_of(siblings_.begin(), siblings_.end(),
                            [&](const std::string& name) { return finder.IsShown(name); }))
                step_ = Step::Map;
            else
                TapShown(world, TabName());
            return;
        case Step::Map:
            if (TapShown(world, map_))
                step_ = level_ && mode_ == "mission" ? Step::Level : Step::Play;
            else
                ScrollTowardsMap(world);
            return;
        case Step::Level:
            if (TapShown(world, "Level_" + std::to_string(*level_))) step_ = Step::Play;
            return;
        case Step::Play:
            // From here Act taps no more menu buttons and waits for the scene, until its patience
            // runs out.
            if (TapShown(world, "Button_Play")) step_ = Step::Waiting;
            return;
        case Step::Waiting:
            return;
    }
}
