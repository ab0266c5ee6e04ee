#pragma once

#include "engine/core/Math.h"

// How the autopilot's fingers reach the game (see TouchDriver): each back end turns numbered
// fingers going down, moving and rising at screen points into one kind of a person's input.
// Calls come after a frame ran; what they send counts from the next frame start.
class TouchBackEnd {
public:
    virtual ~TouchBackEnd() = default;

    // `tap`: the finger rises by itself after a few frames (a tap, not a hold or a drag).
    virtual void Down(int finger, const engine::Vector2& at, bool tap) = 0;
    virtual void Move(int finger, const engine::Vector2& at) = 0;
    virtual void Up(int finger, const engine::Vector2& at) = 0;
    // Whether the finger's press has reached the game (a frame has started since it was sent).
    virtual bool Landed(int finger) const = 0;
    // Whether everything the finger asked for has gone out (a risen finger whose release still
    // waits, for the pointer or for a free turn, is not delivered yet).
    virtual bool Delivered(int finger) const = 0;
    // Once after each frame, with its number.
    virtual void AfterFrame(long long frame) = 0;
};
