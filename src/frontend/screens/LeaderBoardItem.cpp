/*
 * Fills one leaderboard row with a player's rank, name, score and pictures, and empties it again
 * for reuse. Awake must have found the widgets before SetItem or Clear is called. Other players
 * get a head picture derived from their id, so the same id keeps the same head as long as the
 * number of pictures does not change.
 */
#include "frontend/screens/LeaderBoardItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(LeaderBoardItem);

namespace {

template <class T>
T* Need(engine::Transform* root, const char* name) {
    T* found = GameUtility::FindDeepChild<T>(root, name);
    if (!found)
        throw engine::ContentError("leaderboard row '" + root->gameObject().name + "' has no '" + name + "'");
    return found;
}

}  // namespace

void LeaderBoardItem::Awake() {
    _rankNumTxt = Need<engine::Text>(&transform(), "Text_Rank");
    _playerNameTxt = Need<engine::Text>(&transform(), "Text_Name");
    _rankItemCountTxt = Need<engine::Text>(&transform(), "Text_KillNum");
    _rankImg = Need<engine::Image>(&transform(), "Image_Rank");
    _headImg = Need<engine::Image>(&transform(), "Image_Head");
}

// With 6 pictures, an id ending in "8" gives 8 % 6 = 2, one ending in "6" gives 0 and so 1, and
// one ending in "c" (code 99) gives 3. An empty id gives 1.
int LeaderBoardItem::HeadIndexForUserId(const std::string& userId, int headCount) {
    if (userId.empty()) return 1;
    // The unsigned cast keeps bytes above 127 positive; a negative remainder would be no valid
    // index.
    const unsigned char last = static_cast<unsigned char>(userId.back());
    const int n = (last >= '0' && last <= '9') ? last - '0' : last;
    // A count of 0 skips the modulo, which would otherwise divide by zero.
    const int i = headCount == 0 ? n : n % headCount;
    return i == 0 ? 1 : i;
}

void LeaderBoardItem::SetItem(int rank, long long value, const RankedPlayer& player,
                              const std::string& selfId) {
    _itemRank = rank;
    _rankValue = value;
    _rankedPlayerInfo = player;
    ResourceManager& resources = ResourceManager::GetInstance();
    // The row is reused, so the medal is also switched off explicitly for ranks from 4 on.
    _rankImg->gameObject().SetActive(rank >= 1 && rank <= 3);
    if (rank >= 1 && rank <= 3) _rankImg->sprite = resources.GetLeaderBoardRankIMg(rank).path;
    _rankNumTxt->text = std::to_string(rank);
    _playerNameTxt->text = player.userName;
    _rankItemCountTxt->text = std::to_string(value);
    // The check for an empty selfId keeps a player with an empty id from passing as the own player
    // when nobody is signed in.
    const int head = !selfId.empty() && player.id == selfId
                         ? ArchiveData::GetInstance().GetSelfHeadSpriteIndex()
                         : HeadIndexForUserId(player.id, static_cast<int>(resources.GetHeadSprites().size()));
    _headImg->sprite = resources.GetHeadSprite(head).path;
}

// Clears only what is displayed; _itemRank, _rankValue and _rankedPlayerInfo keep their last
// values until the next SetItem.
void LeaderBoardItem::Clear() {
    _rankNumTxt->text.clear();
    _playerNameTxt->text.clear();
    _rankItemCountTxt->text.clear();
    gameObject().SetActive(false);
}
