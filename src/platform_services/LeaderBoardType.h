#pragma once

// The two score boards of the games services, as the leaderboard screen names them.
enum class LeaderBoardType {
    Null = 0,
    HeadShot = 1,
    Kill = 2,
};
