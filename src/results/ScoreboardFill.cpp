/*
 * Writes the match standings into the authored scoreboard objects. Fill sets the totals, shows the
 * team or the solo part, and passes the controller's record lists to FillRows, which hands each
 * used row to FillRow. Row parts are found by child name, and missing ones are skipped. Record id
 * 0 stands for the player and decides the name suffix, the head picture and the self mark.
 */
#include "results/ScoreboardFill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "match/GameController.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

namespace {

template <class T>
T* Child(engine::GameObject& row, std::string_view name) {
    return GameUtility::FindDeepChild<T>(&row.transform(), name);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Fills `count` rows from `first` on, with ranks starting at 0 for each call. Rows without a
// record are hidden, and records beyond the rows are not shown. A null row still uses up its
// index, so its record is left out instead of moving down.
void FillRows(const std::vector<engine::GameObject*>& rows, size_t first, size_t count,
              const std::vector<PlayerData>& records) {
    for (size_t i = 0; i < count && first + i < rows.size(); ++i) {
        engine::GameObject* row = rows[first + i];
        if (!row) continue;
        const bool used = i < records.size();
        row->SetActive(used);
        if (used) ScoreboardFill::FillRow(*row, records[i], static_cast<int>(i));
    }
}

}  // namespace

// Gives a bot the same picture each time, based on the last byte of its name. With 5 pictures
// "Bot7" gives 7 % 5 = 2, and "Bota" gives 97 % 5 = 2.
int ScoreboardFill::BotHeadIndex(std::string_view name, int pictureCount) {
    int value = 0;
    if (!name.empty()) {
        const auto last = static_cast<unsigned char>(name.back());
        // In UTF-8 a last byte from 0x80 up belongs to a multi-byte character, so such names share
        // one code.
        if (last >= 0x80)
            value = kNonAsciiCode;
        else if (last >= '0' && last <= '9')
            value = last - '0';
        else
            value = last;
    }
    const int index = pictureCount > 0 ? value % pictureCount : value;
    // Index 0 is never given to a bot: "Bot5" with 5 pictures gives 0 and becomes 1.
    return index == 0 ? 1 : index;
}

std::string_view ScoreboardFill::YouSuffix(GameLanguage language) {
    switch (language) {
        case GameLanguage::ChineseSimplified:
        case GameLanguage::ChineseTraditional:
            return "(你)";
        case GameLanguage::Japanese:
            return "(君)";
        case GameLanguage::Portuguese:
            return "(VOCÊS)";
        case GameLanguage::English:
            break;
    }
    return "(YOU)";
}

GameLanguage ScoreboardFill::CurrentLanguage() {
    // Falls back to English while no LoadingOnces instance exists.
    return LoadingOnces::Instance ? LoadingOnces::Instance->currentGameLanguage : GameLanguage::English;
}

Sprite ScoreboardFill::HeadPicture(const PlayerData& record) {
    ResourceManager& resources = ResourceManager::GetInstance();
    if (record.id == 0) return resources.GetHeadSprite(ArchiveData::GetInstance().GetSelfHeadSpriteIndex());
    const int count = static_cast<int>(resources.GetHeadSprites().size());
    return resources.GetHeadSprite(BotHeadIndex(record.name, count));
}

void ScoreboardFill::FillRow(engine::GameObject& row, const PlayerData& record, int rank) {
    const bool own = record.id == 0;
    SetText(Child<engine::Text>(row, kRankName), std::to_string(rank + 1));
    SetText(Child<engine::Text>(row, kNameName),
            own ? record.name + std::string(YouSuffix(CurrentLanguage())) : record.name);
    SetText(Child<engine::Text>(row, kKillsName), std::to_string(record.kills));
    SetText(Child<engine::Text>(row, kDeathsName), std::to_string(record.deaths));
    if (auto* head = Child<engine::Image>(row, kHeadName)) head->sprite = HeadPicture(record).path;
    if (auto* mark = Child<engine::GameObject>(row, kSelfMarkName)) mark->SetActive(own);
}

void ScoreboardFill::Fill(const Parts& parts, GameController& controller) {
    int top = 0;
    // Starts from 0, so an empty player list shows 0 as the top score.
    for (const PlayerData& p : controller.all_players) top = std::max(top, p.kills);
    SetText(parts.soloWinText, "/" + std::to_string(GameConfig::soloKillWins));
    SetText(parts.soloMaxText, std::to_string(top));
    const bool team = controller.IsTeamMode;
    if (parts.teamObj) parts.teamObj->SetActive(team);
    if (parts.soloObj) parts.soloObj->SetActive(!team);
    SetText(parts.team1Text, std::to_string(controller.team1Kills));
    SetText(parts.team2Text, std::to_string(controller.team2Kills));
    if (team) {
        // The first half of the rows belongs to team 1 and the rest to team 2. With an odd count
        // team 2 gets the extra row: 9 rows split into 4 and 5.
        const size_t half = parts.teamRows.size() / 2;
        FillRows(parts.teamRows, 0, half, controller.GetTeam1Info());
        FillRows(parts.teamRows, half, parts.teamRows.size() - half, controller.GetTeam2Info());
    } else {
        FillRows(parts.soloRows, 0, parts.soloRows.size(), controller.GetSoloInfo());
    }
}
