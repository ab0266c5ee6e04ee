#pragma once

#include <string>
#include <vector>

#include "engine/core/InstanceSlot.h"
#include "engine/tween/Tween.h"
#include "frontend/screens/LeaderBoardItem.h"
#include "frontend/windows/UIBaseWindow.h"
#include "platform_services/LeaderBoardType.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The leaderboard window: the games services' top lists of head-shot kills and of kills, one tab
// each, with the player's own row. The first time it becomes active in a menu scene it posts the
// player's totals and asks for both boards; a tab shows its board at once when it has arrived and
// the loading notice with its spinner until then. Rows come from `rowTemplate`, made as needed
// and reused. Opened by the main menu only for a signed-in player.
class LeaderBoard : public UIBaseWindow {
public:
    static inline engine::InstanceSlot<LeaderBoard> Instance;
    static constexpr const char* kAbsentRank = "--";

    std::string rowTemplate = "UIInterface/LeaderBoard/LeaderBoardItem";

    // Fields: those of UIBaseWindow, rowTemplate.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnClickHeadShotBtn();
    void OnClickKillBtn();
    void OnClickOrginalBtn();
    void OnClickBackBtn();

    LeaderBoardType CurrentType() const { return _currentLeaderBoardType; }

private:
    void LoadBoards();
    void ShowTab(LeaderBoardType type);
    void ShowLeaderBoard(LeaderBoardType type);
    void ShowLoading();
    void StopLoading();
    void ClearRows();

    engine::Button* _headShotBtn = nullptr;
    engine::Button* _killBtn = nullptr;
    engine::Button* _orginalLeaderBoardBtn = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::GameObject* _selfRankItem = nullptr;
    engine::Text* _rankNumTxt = nullptr;
    engine::Text* _playerNameTxt = nullptr;
    engine::Text* _rankItemCountTxt = nullptr;
    engine::GameObject* _nullLeaderboardTips = nullptr;
    engine::GameObject* _downLoadLeaderBoardTips = nullptr;
    engine::Transform* _leaderBoardItemParent = nullptr;
    std::vector<LeaderBoardItem*> _allLeaderBoardItemList;
    LeaderBoardType _currentLeaderBoardType = LeaderBoardType::HeadShot;
    std::vector<std::string> _topScoreUserID;
    std::vector<long long> _topScoreUserScore;
    std::vector<LeaderBoardItem::RankedPlayer> _leaderBoardHighScoreInfoList;
    std::vector<std::string> _topKillUserID;
    std::vector<long long> _topKillUserKill;
    std::vector<LeaderBoardItem::RankedPlayer> _leaderBoardHighKillInfoList;
    engine::Tween _loadingTweener;
    bool _askedOnce = false;
};
