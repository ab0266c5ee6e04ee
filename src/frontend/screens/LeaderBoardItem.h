#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the leaderboard: rank, medal (ranks 1 to 3), head picture, name and score.
class LeaderBoardItem : public engine::Component {
public:
    struct RankedPlayer {
        std::string id;
        std::string userName;
    };

    int _itemRank = 1;
    long long _rankValue = 0;
    RankedPlayer _rankedPlayerInfo;

    // Finds "Text_Rank", "Text_Name", "Text_KillNum", "Image_Rank" and "Image_Head".
    void Awake() override;

    // Shows the row. `selfId` is the signed-in player's id (his row shows his chosen head).
    void SetItem(int rank, long long value, const RankedPlayer& player, const std::string& selfId);
    // Empty texts, row hidden.
    void Clear();

    // The head picture of a user id: its last character's digit value (or character code when it
    // is not a digit) modulo the number of head pictures, 0 shown as 1.
    static int HeadIndexForUserId(const std::string& userId, int headCount);

private:
    engine::Text* _rankNumTxt = nullptr;
    engine::Text* _playerNameTxt = nullptr;
    engine::Text* _rankItemCountTxt = nullptr;
    engine::Image* _rankImg = nullptr;
    engine::Image* _headImg = nullptr;
};
