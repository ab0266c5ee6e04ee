/*
 * Fetches two online top lists and draws the one asked for into a pool of reusable rows. Each
 * board lives in three vectors: ids and values, which are parallel, and profiles, which are
 * matched to them by id. LoadBoards fills these in two asynchronous steps, scores first and user
 * names second, and ShowLeaderBoard reads them. A tab press goes through ShowTab, which draws the
 * stored board or starts the loading spinner. Awake must have found the widgets before any of this
 * runs.
 */
#include "frontend/screens/LeaderBoard.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(LeaderBoard);

namespace {

// Time for one full turn of the loading spinner, which makes 180 degrees per second.
constexpr float kSpinSeconds = 2.f;

// Lookup for required content: it throws with the window's and the child's name instead of
// returning null, so the members set from it in Awake need no later null checks.
template <class T>
T* Need(engine::Transform* root, const char* name) {
    T* found = GameUtility::FindDeepChild<T>(root, name);
    if (!found)
        throw engine::ContentError("leaderboard window '" + root->gameObject().name + "' has no '" + name +
                                   "'");
    return found;
}

engine::GameObject* NeedObject(engine::Transform* root, const char* name) {
    engine::Transform* found = GameUtility::FindDeepChildTransform(root, name);
    if (!found)
        throw engine::ContentError("leaderboard window '" + root->gameObject().name + "' has no '" + name +
                                   "'");
    return &found->gameObject();
}

// Child 1 of a tab marks it as the current one.
void SetTabMarker(engine::Button* tab, bool on) {
    engine::Transform& t = tab->transform();
    // A tab with fewer than two children simply has no marker; the count check keeps GetChild(1)
    // within range.
    if (t.ChildCount() > 1) t.GetChild(1)->gameObject().SetActive(on);
}

// Gives the service only while a player is authenticated, so one null check at the caller covers
// both a missing service and a signed-out player.
GamesServicesManager* SignedIn() {
    GamesServicesManager* games = GamesServicesManager::Instance;
    return games && games->Authenticated() ? games : nullptr;
}

}  // namespace

void LeaderBoard::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Field("rowTemplate", rowTemplate);
}

void LeaderBoard::Awake() {
    Instance.Set(this);
    engine::Transform* root = &transform();
    _headShotBtn = Need<engine::Button>(root, "GloabalHeadShotBtn");
    _killBtn = Need<engine::Button>(root, "GloabalKillShotBtn");
    _orginalLeaderBoardBtn = Need<engine::Button>(root, "orginalBtn");
    _backBtn = Need<engine::Button>(root, "Button_Close");
    _selfRankItem = NeedObject(root, "SelfRankItem");
    _rankNumTxt = Need<engine::Text>(root, "Text_SelfRank");
    _playerNameTxt = Need<engine::Text>(root, "Text_SelfName");
    _rankItemCountTxt = Need<engine::Text>(root, "Text_SelfKillNum");
    _nullLeaderboardTips = NeedObject(root, "NullLeaderboardTips");
    _downLoadLeaderBoardTips = NeedObject(root, "DownLoadLeaderBoardTips");
    // ShowLoading takes child 0 without checking, so its presence is settled here.
    if (_downLoadLeaderBoardTips->transform().ChildCount() == 0)
        throw engine::ContentError(
            "leaderboard window: 'DownLoadLeaderBoardTips' needs its spinner as child 0");
    _leaderBoardItemParent = &NeedObject(root, "LeaderBoardItemContent")->transform();
    GameTemplate::Load(rowTemplate);
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());

    _nullLeaderboardTips->SetActive(false);
    _downLoadLeaderBoardTips->SetActive(false);
    EventTriggerListener::OnClickAddListener(
        _headShotBtn, [this] { OnClickHeadShotBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _killBtn, [this] { OnClickKillBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _orginalLeaderBoardBtn, [this] { OnClickOrginalBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _backBtn, [this] { OnClickBackBtn(); }, true);
}

// The own row stays hidden until a board is drawn. The flag is set before the request, so
// switching the window off and on again while answers are pending does not send a second one.
void LeaderBoard::OnEnable() {
    _selfRankItem->SetActive(false);
    if (!_askedOnce) {
        _askedOnce = true;
        LoadBoards();
    }
}

// The spinner tween loops without end, so it has to be killed here or it would go on driving a
// transform that is being destroyed.
void LeaderBoard::OnDestroy() {
    if (_loadingTweener) _loadingTweener.Kill();
    Instance.Clear(this);
}

// The totals are reported before the scores are requested. Then two independent chains start, each
// going from LoadScores to LoadUsers. The kill chain only stores its lists, while the head-shot
// chain also draws when its names arrive.
void LeaderBoard::LoadBoards() {
    GamesServicesManager* games = SignedIn();
    if (!games) return;
    ArchiveData& profile = ArchiveData::GetInstance();
    games->ReportTotalHighKill(profile.GetKillNum());
    games->ReportTotalHighHeadShot(profile.GetHeadshotNum());
    // Both chains outlive this call and perhaps the window. Every callback resolves the Ref again
    // and gives up when it is null.
    engine::Ref<LeaderBoard> self(this);
    games->LoadScores(
        games->killLeaderboardId, [self](std::vector<std::string> ids, std::vector<long long> values) {
            LeaderBoard* board = self.Get();
            // The player may have signed out while the scores were on their way, so the service is
            // fetched afresh rather than captured.
            GamesServicesManager* g = SignedIn();
            if (!board || !g) return;
            // The ids are copied because LoadUsers still needs them below; the values have no
            // further use here and are moved.
            board->_topKillUserID = ids;
            board->_topKillUserKill = std::move(values);
            g->LoadUsers(ids, [self](std::vector<std::string> found, std::vector<std::string> names) {
                LeaderBoard* b = self.Get();
                if (!b) return;
                // Replaces the former names instead of adding to them. found and names are read as
                // parallel arrays, so names must hold at least as many entries as found.
                b->_leaderBoardHighKillInfoList.clear();
                for (size_t i = 0; i < found.size(); ++i)
                    b->_leaderBoardHighKillInfoList.push_back({found[i], names[i]});
            });
        });
    games->LoadScores(
        games->headShotLeaderboardId, [self](std::vector<std::string> ids, std::vector<long long> values) {
            LeaderBoard* board = self.Get();
            GamesServicesManager* g = SignedIn();
            if (!board || !g) return;
            board->_topScoreUserID = ids;
            board->_topScoreUserScore = std::move(values);
            g->LoadUsers(ids, [self](std::vector<std::string> found, std::vector<std::string> names) {
                LeaderBoard* b = self.Get();
                if (!b) return;
                b->_leaderBoardHighScoreInfoList.clear();
                for (size_t i = 0; i < found.size(); ++i)
                    b->_leaderBoardHighScoreInfoList.push_back({found[i], names[i]});
                // The head-shot board shows whichever tab is active, as its answer is
                // the last to arrive.
                b->ShowLeaderBoard(LeaderBoardType::HeadShot);
            });
        });
}

void LeaderBoard::OnClickHeadShotBtn() {
    ShowTab(LeaderBoardType::HeadShot);
}

void LeaderBoard::OnClickKillBtn() {
    ShowTab(LeaderBoardType::Kill);
}

// Old rows and the own row are hidden first, so the previous tab's figures never stand under the
// new tab's marker while the loading notice is up.
void LeaderBoard::ShowTab(LeaderBoardType type) {
    _selfRankItem->SetActive(false);
    _currentLeaderBoardType = type;
    SetTabMarker(_headShotBtn, type == LeaderBoardType::HeadShot);
    SetTabMarker(_killBtn, type == LeaderBoardType::Kill);
    ClearRows();
    const auto& profiles =
        type == LeaderBoardType::HeadShot ? _leaderBoardHighScoreInfoList : _leaderBoardHighKillInfoList;
    // The names are the last part of a board to arrive, so a non-empty profile list means its ids
    // and values are stored too.
    if (SignedIn() && !profiles.empty()) {
        ShowLeaderBoard(type);
        return;
    }
    ShowLoading();
}

void LeaderBoard::ShowLoading() {
    _downLoadLeaderBoardTips->SetActive(true);
    engine::Transform* spinner = _downLoadLeaderBoardTips->transform().GetChild(0);
    // A second tab press can come while the spinner is still turning. The old tween is killed
    // first, so two never drive the same transform.
    if (_loadingTweener) _loadingTweener.Kill();
    // Back to the identity rotation, since a killed tween leaves the spinner at whatever angle it
    // had reached.
    spinner->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // FastBeyond360 makes the tween travel the full -360 degrees; the shortest way to that angle
    // would be no turn at all. As the end looks the same as the start, Restart with linear easing
    // loops without a visible jump.
    _loadingTweener = engine::DOLocalRotate(*spinner, engine::Vector3(0, 0, -360), kSpinSeconds,
                                            engine::RotateMode::FastBeyond360)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Restart);
}

void LeaderBoard::StopLoading() {
    if (_loadingTweener) _loadingTweener.Kill();
    _downLoadLeaderBoardTips->SetActive(false);
}

// Rows are emptied and hidden but stay in the list, ready for the next board.
void LeaderBoard::ClearRows() {
    for (LeaderBoardItem* row : _allLeaderBoardItemList) row->Clear();
}

// Draws the own row, ends the loading notice, then fills the list. The row width is the area's
// width less padding.x and padding.y, but at least 1: with a width of 800 and 10 for each padding,
// cells become 780 wide.
void LeaderBoard::ShowLeaderBoard(LeaderBoardType type) {
    const bool headShot = type == LeaderBoardType::HeadShot;
    const auto& ids = headShot ? _topScoreUserID : _topKillUserID;
    const auto& values = headShot ? _topScoreUserScore : _topKillUserKill;
    const auto& profiles = headShot ? _leaderBoardHighScoreInfoList : _leaderBoardHighKillInfoList;
    GamesServicesManager* games = SignedIn();
    const std::string selfId = games ? games->UserId() : std::string();
    ArchiveData& profile = ArchiveData::GetInstance();

    _selfRankItem->SetActive(true);
    // The rank is the position in the id list plus one, so index 4 shows "5". Signed out, selfId
    // is empty and the absent mark is shown without relying on the search.
    auto mine = std::find(ids.begin(), ids.end(), selfId);
    _rankNumTxt->text =
        selfId.empty() || mine == ids.end() ? kAbsentRank : std::to_string(mine - ids.begin() + 1);
    // Name and count come from the local profile, so the own row is complete even when the player
    // is not in the downloaded list.
    _playerNameTxt->text = profile.GetSelfName();
    _rankItemCountTxt->text = std::to_string(headShot ? profile.GetHeadshotNum() : profile.GetKillNum());
    // Unlike the widgets found in Awake, this picture is optional: a row without it is shown with
    // the rest of its data.
    if (engine::Image* head =
            GameUtility::FindDeepChild<engine::Image>(&_selfRankItem->transform(), "Image_SelfRowHead"))
        head->sprite = ResourceManager::GetInstance().GetHeadSprite(profile.GetSelfHeadSpriteIndex()).path;
    // Placed before the empty check so that the spinner ends on both paths.
    StopLoading();

    if (profiles.empty()) {
        _nullLeaderboardTips->SetActive(true);
        ClearRows();
        return;
    }
    _nullLeaderboardTips->SetActive(false);
    const GameTemplate row = GameTemplate::Load(rowTemplate);
    // Grows the pool to the number of profiles and never shrinks it: with 3 rows made and 10
    // profiles, 7 more are created.
    while (_allLeaderBoardItemList.size() < profiles.size()) {
        engine::GameObject* made = row.Instantiate(_leaderBoardItemParent);
        // Position, scale and rotation are set to neutral values so that nothing saved in the
        // template carries over under the list's parent.
        made->transform().SetLocalPosition(engine::Vector3(0));
        made->transform().SetLocalScale(engine::Vector3(1));
        made->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        made->SetActive(true);
        LeaderBoardItem* item = made->GetComponent<LeaderBoardItem>();
        if (!item) throw engine::ContentError(rowTemplate + ": the row has no LeaderBoardItem");
        _allLeaderBoardItemList.push_back(item);
    }
    // Rows run the whole width of the list, however wide the screen.
    if (auto* grid = _leaderBoardItemParent->gameObject().GetComponent<engine::GridLayoutGroup>())
        if (auto* area = _leaderBoardItemParent->gameObject().GetComponent<engine::RectTransform>())
            grid->cellSize.x = std::max(area->rect().width - grid->padding.x - grid->padding.y, 1.f);
    // Hides the whole pool before refilling. After a board of 10, one of 7 leaves the last 3 rows
    // hidden instead of showing old players.
    ClearRows();
    for (size_t k = 0; k < profiles.size(); ++k) {
        // Profiles come in the order of the ids; a value is the one of the profile's id.
        auto at = std::find(ids.begin(), ids.end(), profiles[k].id);
        // The index found among the ids picks the value: a profile whose id stands at index 2 gets
        // values[2]. Matching by id keeps scores right even if some ids came back without a
        // profile; an id not in the list gets 0.
        const long long value = at != ids.end() ? values[at - ids.begin()] : 0;
        // ClearRows has just hidden the row and SetItem does not change its active state, so it is
        // switched on here.
        _allLeaderBoardItemList[k]->gameObject().SetActive(true);
        _allLeaderBoardItemList[k]->SetItem(static_cast<int>(k) + 1, value, profiles[k], selfId);
    }
}

// Needs only the service object and does not check for a signed-in player itself.
void LeaderBoard::OnClickOrginalBtn() {
    if (GamesServicesManager* games = GamesServicesManager::Instance) games->ShowNativeLeaderboardUI();
}

// The controller pops the window when present; without one the window disables itself.
void LeaderBoard::OnClickBackBtn() {
    if (UIMainController* controller = UIMainController::instance)
        controller->Pop();
    else
        OnWindwoDisable();
}
