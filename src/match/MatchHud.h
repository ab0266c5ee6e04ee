#pragma once

// What the match controllers ask of the in-match HUD. The HUD component of a match scene
// implements it; the controllers look it up when they need it and skip the call when the scene
// has none (a headless simulation, a test scene).
class MatchHud {
public:
    virtual ~MatchHud() = default;
    // A kill-feed entry; killerId is never -1 here (such deaths are not shown).
    virtual void ShowKillerInfo(int DierId, int killerId, int killType) = 0;
    // The win or loss picture of the end sequence, and its removal before the results open.
    virtual void ShowGameEndEffect(bool success) = 0;
    virtual void CloseEndGameEffect() = 0;
    // The spawn-protection effect after the player respawns in a deathmatch.
    virtual void ShowAddGodManEffect() = 0;
};
