/*
 * Writes one combatant's record into a scoreboard row and picks a head picture for it. SetInfo
 * skips any widget that was not set. Id 0 is the player, who gets the chosen picture and the mark;
 * other ids get a picture computed from the name, so a bot keeps the same head while the picture
 * count stays the same.
 */
#include "controls_hud/KillInfoPlaneItem.h"

#include "controls_hud/KillInfoTips.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/ResourceManager.h"
#include "match/PlayerData.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(KillInfoPlaneItem);

namespace {
constexpr int kNonAsciiCode = 63;
}

void KillInfoPlaneItem::Configure(engine::ConfigReader& r) {
    r.Reference("playerHead", playerHead);
    r.Reference("playerRank", playerRank);
    r.Reference("playerName", playerName);
    r.Reference("playerKill", playerKill);
    r.Reference("playerDeath", playerDeath);
    r.Reference("zijiImg", zijiImg);
}

int KillInfoPlaneItem::HeadIndexForName(const std::string& name, int pictureCount) {
    int value = 0;
    if (!name.empty()) {
        // Read as unsigned, since a byte above 0x7F could otherwise be negative and pass the ASCII
        // test below.
        const auto last = static_cast<unsigned char>(name.back());
        if (last >= '0' && last <= '9')
            value = last - '0';
        else
            value = last < 0x80 ? last : kNonAsciiCode;
    }
    // With 10 pictures, "Bot7" gives 7, "Anna" gives 97 % 10 = 7, and "Bot0" or an empty name
    // gives 0, which becomes 1. The count test avoids a modulo by zero.
    const int index = pictureCount > 0 ? value % pictureCount : value;
    return index == 0 ? 1 : index;
}

std::string KillInfoPlaneItem::HeadSpriteFor(int id, const std::string& name) {
    ResourceManager& resources = ResourceManager::GetInstance();
    if (id == 0) return resources.GetHeadSprite(ArchiveData::GetInstance().GetSelfHeadSpriteIndex()).path;
    const int count = static_cast<int>(resources.GetHeadSprites().size());
    return resources.GetHeadSprite(HeadIndexForName(name, count)).path;
}

void KillInfoPlaneItem::SetInfo(const PlayerData& record, int rank) {
    if (playerRank) playerRank->text = std::to_string(rank + 1);
    if (playerName) playerName->text = KillInfoTips::DisplayName(record.id, record.name);
    if (playerKill) playerKill->text = std::to_string(record.kills);
    if (playerDeath) playerDeath->text = std::to_string(record.deaths);
    if (zijiImg) zijiImg->SetActive(record.id == 0);
    // Uses the raw record name, not the displayed one.
    if (playerHead) playerHead->sprite = HeadSpriteFor(record.id, record.name);
}
