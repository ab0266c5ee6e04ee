#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/script/ScriptCommand.h"
#include "tools/script/ScriptParser.h"

class ScriptHost;
class TouchDriver;

namespace engine {
struct InputEvent;
}

// Runs a script's commands on a host, frame by frame, as a person in front of the screen would:
// taps and drags are fingers on the screen (TouchDriver: pointer events at the next frame start,
// on the point where the widget is the top-most thing, so a covered widget is not pressed
// through what covers it); the rest reads what is shown or the device's state.
//
// Seconds (wait, until) are the game's clock as frames advance it, unscaled: headless that is
// frames over the frame rate, never the wall clock, and a paused game (time scale 0) or bullet
// time does not hold it. Each query (text, shown, window, scene, get, a bare clock) prints one
// line "COMMAND ARGS = VALUE" on `out`; the other commands print nothing.
//
// Keys (key, type) go in as the window hands them over (ScriptHost::SendEvent), down in one frame
// and up in the next; `type` taps the field first, as a person clicks into it, clears what it
// holds with End and Backspace, types the text and presses Enter.
class ScriptDriver {
public:
    // Pixel steps of a drag: one move a frame.
    static constexpr int kDragSteps = 10;

    ScriptDriver(ScriptHost& host, std::ostream& out);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Runs the commands in order and stops at the first that fails: its line and why.
    std::optional<ScriptError> Run(const std::vector<ScriptCommand>& commands);
    // One command; empty when it did what it says, else why not.
    std::string Execute(const ScriptCommand& command);

private:
    std::string Tap(const std::string& name);
    std::string Drag(const ScriptCommand& c);
    std::string Wait(double seconds);
    std::string Until(const std::string& name, double timeout);
    std::string Text(const ScriptCommand& c);
    std::string Get(const ScriptCommand& c);
    std::string Set(const ScriptCommand& c);
    std::string Restart();
    std::string Key(const std::string& name);
    std::string Type(const ScriptCommand& c);
    // Sends the event and runs a frame.
    std::string Send(const engine::InputEvent& event);
    void Print(const ScriptCommand& c, const std::string& value);
    // One frame, then the fingers' count of it; false when the run is over.
    bool Frame();
    TouchDriver& Touch();

    ScriptHost& host_;
    std::ostream& out_;
    std::unique_ptr<TouchDriver> touch_;
};
