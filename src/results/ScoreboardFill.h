#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/Sprite.h"
#include "match/PlayerData.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GameController;

// The deathmatch scoreboard fill, shared by the results page and the in-match scoreboard so both
// show the same rows.
//
// A row is an object with the children "Image_Head" (Image), "Text_Rank", "Text_Name",
// "Text_Kills", "Text_Deaths" (Text) and "Image_Self" (marks the player's own row); a missing
// child is skipped. Every part of Parts may be absent.
class ScoreboardFill {
public:
    static constexpr const char* kHeadName = "Image_Head";
    static constexpr const char* kRankName = "Text_Rank";
    static constexpr const char* kNameName = "Text_Name";
    static constexpr const char* kKillsName = "Text_Kills";
    static constexpr const char* kDeathsName = "Text_Deaths";
    static constexpr const char* kSelfMarkName = "Image_Self";
    // Code used for a last character outside ASCII.
    static constexpr int kNonAsciiCode = 63;

    struct Parts {
        // Team rows: the first half for the player's side, the second for the other.
        std::vector<engine::GameObject*> teamRows;
        std::vector<engine::GameObject*> soloRows;
        engine::Text* team1Text = nullptr;
        engine::Text* team2Text = nullptr;
        engine::GameObject* teamObj = nullptr;
        engine::GameObject* soloObj = nullptr;
        engine::Text* soloMaxText = nullptr;
        engine::Text* soloWinText = nullptr;
    };

    // The head picture number of a bot: its name's last character, as a digit's value or else its
    // character code, modulo the picture count; 0 becomes 1. With no pictures the value itself.
    static int BotHeadIndex(std::string_view name, int pictureCount);
    // The mark after the player's own name in `language`.
    static std::string_view YouSuffix(GameLanguage language);
    // The language of this run (English before the start-up object exists).
    static GameLanguage CurrentLanguage();
    // Player (id 0): the profile's head picture; a bot: the one its name gives.
    static Sprite HeadPicture(const PlayerData& record);

    // One row: rank + 1, the name (with the suffix on the player's row), kills, deaths, head
    // picture and the own-row mark.
    static void FillRow(engine::GameObject& row, const PlayerData& record, int rank);
    // The whole board from the controller's records: kill target and top kills, the side scores,
    // the team or solo block, rows in the controller's order; rows without a record are hidden.
    static void Fill(const Parts& parts, GameController& controller);
};
