#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

// One pointer (a mouse) shared by numbered fingers, as a person with one mouse shares it between
// what two thumbs would do at once. The finger of the highest rank that is down holds the
// pointer: a higher one going down takes it from a lower one (which is released where it is),
// and when the holder rises the best of the waiting fingers gets it back at the next Tick,
// pressed at its own position. Equal ranks wait their turn. A finger that lends (a look drag) leaves the
// pointer to lower fingers once it has not moved for kIdleFrames, and takes it back the moment it moves
// (pressed where it rested, then moved, so the motion counts); a busy one still lends it for
// kTurnFrames to a lower finger that has waited kPatienceFrames, so the stick is never starved
// by a thumb that keeps aiming. A finger that must land (a tap) and rises before it ever held
// the pointer, or in the very frame it got it, is still pressed and released one frame later,
// so no tap is lost.
//
// Where a finger is pressed when it gets the pointer after it moved without it (its own
// position may by now lie over something else, a button beside the stick or on the pad):
//   AtPosition: where it is;
//   FromStart:  where it went down, then moved to where it is (a stick: the push is absolute);
//   AtStart:    where it went down, its later moves shifted by as much, so its strokes stay
//               the same (a look drag: only the strokes count).
//
// Pure bookkeeping: callers turn the operations into mouse events.
class PointerShare {
public:
    static constexpr int kIdleFrames = 8;
    static constexpr int kPatienceFrames = 20;
    static constexpr int kTurnFrames = 20;

    enum class Kind { Press, Move, Release };
    struct Op {
        Kind kind;
        int finger;
        engine::Vector2 at;
        bool operator==(const Op&) const = default;
    };

    enum class Resume { AtPosition, FromStart, AtStart };
    struct Options {
        bool lendsWhenIdle = false;
        bool mustLand = false;
        Resume resume = Resume::AtPosition;
    };

    void Down(int finger, int rank, const engine::Vector2& at, long long frame, Options options);
    void Down(int finger, int rank, const engine::Vector2& at, long long frame) {
        Down(finger, rank, at, frame, Options{});
    }
    void Move(int finger, const engine::Vector2& at, long long frame);
    void Up(int finger, long long frame);
    // Once a frame: deferred releases and idle fingers.
    void Tick(long long frame);

    std::optional<int> holder() const { return holder_; }
    // The frame the holder was pressed in.
    long long heldSince() const { return heldSince_; }
    bool IsDown(int finger) const;
    // The operations since the last call, in order.
    std::vector<Op> TakeOps();

private:
    struct Finger {
        int id = 0;
        int rank = 0;
        // Where the finger is, where it went down, and what is added to where it is to give
        // where the pointer is (Resume::AtStart).
        engine::Vector2 at{0, 0};
        engine::Vector2 start{0, 0};
        engine::Vector2 shift{0, 0};
        long long lastMoved = 0;
        Options options;
        bool pressedOnce = false;
        // The frame it began to wait for the pointer; -1 while it holds it.
        long long waitingSince = -1;
        // Rose before it could be released (see above).
        bool lifted = false;
    };

    Finger* Find(int finger);
    void Press(Finger& f);
    int EffectiveRank(const Finger& f, long long frame) const;
    void Settle(long long frame);
    void Remove(int finger);

    std::vector<Finger> fingers_;
    std::optional<int> holder_;
    long long heldSince_ = 0;
    // A lending holder leaves the pointer to the waiting until this frame.
    long long lentUntil_ = -1;
    std::vector<Op> ops_;
};
