#pragma once

// What opens a prize card. Values are content data, so they never change.
enum class CardLimitType {
    None = 0,   // always open
    Win = 1,    // open when the match was won
    First = 2,  // open when the player is the top killer
    Ads = 3,    // open after a rewarded video
};
