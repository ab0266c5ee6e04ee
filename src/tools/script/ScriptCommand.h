#pragma once

#include <chrono>
#include <string>

// One line of a driver script, read (ScriptParser) but not yet run (ScriptDriver).
struct ScriptCommand {
    enum class Kind {
        Tap,         // tap NAME
        Drag,        // drag NAME DX DY
        Wait,        // wait SECONDS
        Until,       // until NAME [TIMEOUT]
        Text,        // text NAME
        Shown,       // shown NAME
        Window,      // window
        Scene,       // scene
        Get,         // get KEY
        Set,         // set KEY VALUE
        Clock,       // clock: prints the device clock
        ClockSet,    // clock DATE-TIME
        ClockShift,  // clock +N[d|h|m|s] (or -N)
        Restart,     // restart
        Screenshot,  // screenshot FILE
        Key,         // key NAME
        Type,        // type NAME TEXT
    };

    Kind kind = Kind::Scene;
    // The line's number in the script (from 1) and its text without the surrounding blanks.
    int line = 0;
    std::string source;
    // NAME, KEY or FILE (key: the key's name, "Alt+" before it when Alt is held).
    std::string name;
    // The VALUE of set, the TEXT of type.
    std::string value;
    // drag: the pixels to move (x right, y down); wait: the seconds; until: the timeout.
    double dx = 0;
    double dy = 0;
    double seconds = 0;
    // clock DATE-TIME: what the clock is set to read (local time).
    std::chrono::local_seconds at{};
    // clock +N: how far the clock moves.
    std::chrono::seconds shift{0};
};
