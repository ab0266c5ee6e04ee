#pragma once

#include <string>

#include "match/MatchScoreboardRow.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
struct PlayerData;

// One row of the scoreboard: rank, head picture, name, kills and deaths of one combatant, with a
// mark on the player's own row. The results page's scoreboard uses the same rows.
class KillInfoPlaneItem : public MatchScoreboardRow {
public:
    engine::Image* playerHead = nullptr;
    engine::Text* playerRank = nullptr;
    engine::Text* playerName = nullptr;
    engine::Text* playerKill = nullptr;
    engine::Text* playerDeath = nullptr;
    engine::GameObject* zijiImg = nullptr;

    // Fields: playerHead, playerRank, playerName, playerKill, playerDeath, zijiImg (object paths).
    void Configure(engine::ConfigReader& reader) override;

    // Fills the row with `record` at `rank` (0 for the top row).
    void SetInfo(const PlayerData& record, int rank) override;

    // The head picture index of a bot by its name: the last character's digit value, else its
    // character code (63 for one outside ASCII), modulo the picture count; 0 becomes 1.
    static int HeadIndexForName(const std::string& name, int pictureCount);
    // The head picture sprite of combatant `id` named `name`; empty when there are no pictures.
    static std::string HeadSpriteFor(int id, const std::string& name);
};
