#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}
class TouchDriver;

// Works the menus from wherever the app stands to a match, as a player does, with taps only:
// closes whatever opened over the main menu by its "Button_Close" (the daily bonus, the lucky
// draw, a reward notice) and any video, taps "Menu_Map" on the main menu, and on the map screen
// the mode's tab ("Button_Normal", "Button_Team", "Button_Solo"), the map's button (named by the
// map; a list that holds it off the screen is dragged until it shows), the level item
// ("Level_K") when a level was asked for, and "Button_Play". A deathmatch
// map that is still locked is unlocked by its video ("LockTips", "Button_UnLockMap"). It is
// done when the map's scene is the active one.
class MenuPilot {
public:
    // Game seconds without reaching the match before the pilot gives up: the splash's and the
    // loading window's 5 s each, the menus' animations, and videos, with room to spare.
    static constexpr double kPatience = 240;
    // Unscaled game seconds between two taps, so that what one opened has settled.
    static constexpr double kTapPause = 0.4;

    MenuPilot(TouchDriver& touch, std::string mode, std::string map, std::optional<int> level);

    // Once a frame.
    void Act(engine::World& world, double dt);
    bool arrived() const { return arrived_; }
    // Why it gave up; empty while it goes on or once it arrived.
    const std::string& problem() const { return problem_; }
    int videosWatched() const { return videos_; }

private:
    enum class Step { Tab, Map, Level, Play, Waiting };

    // One tap on the top-most shown widget `name`; false when there is none to tap.
    bool TapShown(engine::World& world, const std::string& name);
    void OnMapScreen(engine::World& world);
    std::string TabName() const;
    // Drags the list of the mode's map buttons towards the map's, off the screen; false when no
    // neighbour of it is shown to drag by.
    bool ScrollTowardsMap(engine::World& world);
    // A drag under way: one finger move a frame.
    bool Dragging();

    TouchDriver& touch_;
    std::string mode_;
    std::string map_;
    std::optional<int> level_;
    std::string scene_;
    // The map buttons of the map's kind, in the map table's order (the order they are listed).
    std::vector<std::string> siblings_;
    struct Drag {
        float fromX = 0, fromY = 0, byY = 0;
        int step = 0;
    };
    std::optional<Drag> drag_;
    Step step_ = Step::Tab;
    double pause_ = 0;
    double elapsed_ = 0;
    int videos_ = 0;
    bool arrived_ = false;
    std::string problem_;
    std::string lastSeen_;
};
