#pragma once

// A pickup that can be told to go away after a while: bot drops with a stay time start it. The
// pickups implement it (freeing what sticks to them first); a drop without it is simply
// destroyed after the stay time.
class TimedPickup {
public:
    virtual ~TimedPickup() = default;
    // Removes the pickup `waitTime` seconds of game time after the call, unless collected.
    virtual void DestroyWeapon(float waitTime) = 0;
};
