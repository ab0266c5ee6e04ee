#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One deathmatch combatant's score record, kept by GameController in id order (`id` equals the
// record's index). The player is id 0 and has no body here; a bot's `characterObj` is its current
// body, replaced at every respawn, and reads as null once that body is gone.
struct PlayerData {
    int id = 0;
    std::string name;
    int kills = 0;
    int deaths = 0;
    // Index into GameController::nowObjects of the bot's model (id - 1); unused for the player.
    int characterId = 0;
    engine::Ref<engine::GameObject> characterObj;
};
