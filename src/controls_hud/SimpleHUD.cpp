/*
 * Drives the in-match display in two ways. Update polls the player and MatchView each frame and
 * rewrites ammunition, health and scores, while combat and match code calls in for kills, effects,
 * pickups and revival panels. Those calls show an object and leave a routine or tween to hide or
 * fade it, and a repeated call first stops the earlier one. Both revival panels share
 * revivalCallBack and waitForRevivalTime, so the panel opened last owns them. Awake must run
 * before the clock animations, since it saves the colours and scale they are reset to.
 */
#include "controls_hud/SimpleHUD.h"

#include <algorithm>

#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/HudSprites.h"
#include "controls_hud/KillInfoTips.h"
#include "engine/ai/SoldierGun.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "match/GameManager.h"
#include "match/MatchView.h"
#include "match/RespawnPanel.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/WeaponManager.h"

using namespace engine;

REGISTER_COMPONENT(SimpleHUD);

namespace {

// Accepts null, which lets the update methods write to parts the scene left out without testing
// each one.
void SetText(Text* t, const std::string& value) {
    if (t) t->text = value;
}

// Calls SetActive only on a real change, so the methods that run each frame can call it freely. A
// null object is skipped.
void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace

// The strings are the keys used by the content, separate from the member names. settingObj,
// settingBtn and killText read here are replaced in Awake when the fixed child objects exist.
void SimpleHUD::Configure(ConfigReader& r) {
    r.Reference("player", player);
    r.Reference("team1Text", team1Text);
    r.Reference("team2Text", team2Text);
    r.Reference("clipTextLeft", clipTextLeft);
    r.Reference("clipTextRight", clipTextRight);
    r.Reference("clockText", clockText);
    r.Reference("endClockText", endClockText);
    r.Reference("soloMaxText", soloMaxText);
    r.Reference("soloWinText", soloWinText);
    r.Reference("killText", killText);
    r.Reference("hpSlider", hpSlider);
    r.Reference("clipWeaponImg", clipWeaponImg);
    r.Reference("clipBtn", clipBtn);
    r.Reference("settingBtn", settingBtn);
    r.Reference("teamTimeContainer", teamTimeContainer);
    r.Reference("soloTimeContainer", soloTimeContainer);
    r.Reference("timeWarningTips", timeWarningTips);
    r.Reference("_headShoot", _headShoot);
    r.Reference("_killShoot", _killShoot);
    r.Reference("_hpEffectList", _hpEffectList);
    r.Reference("_hpRecoverAudio", _hpRecoverAudio);
    r.Reference("_godManEffectList", _godManEffectList);
    r.Reference("_godManRecoverAudio", _godManRecoverAudio);
    r.Reference("winEffect", winEffect);
    r.Reference("loseEffect", loseEffect);
    r.Reference("showPickUpMessagePanel", showPickUpMessagePanel);
    r.Reference("pickUpMessageCount", pickUpMessageCount);
    r.Reference("pickUpMessageImg", pickUpMessageImg);
    r.Field("pickUpMessageList", pickUpMessageList);
    r.Reference("_noBulletFirstPlane", _noBulletFirstPlane);
    r.Reference("_noTimeFirstPlane", _noTimeFirstPlane);
    r.Reference("_infoBtn", _infoBtn);
    r.Reference("settingObj", settingObj);
    r.Reference("minimapObj", minimapObj);
    r.Reference("closeMapBtn", closeMapBtn);
    r.Reference("closeEnemyBtn", closeEnemyBtn);
    r.Reference("gcBtn", gcBtn);
    r.Reference("closeRainBtn", closeRainBtn);
    r.Reference("revivalPlane", revivalPlane);
    r.Reference("fillAmountText", fillAmountText);
    r.Reference("respawnTip", respawnTip);
    r.Reference("_showRevivalVideoBtn", _showRevivalVideoBtn);
    r.Reference("_killerName", _killerName);
    r.Reference("_killerKillNum", _killerKillNum);
    r.Reference("_killerDeathNum", _killerDeathNum);
    r.Reference("_killerWeapon", _killerWeapon);
    r.Reference("_killerWeaponImg", _killerWeaponImg);
    r.Reference("revivalNormalPlane", revivalNormalPlane);
    r.Reference("fillAmountNormalImg", fillAmountNormalImg);
    r.Reference("_showNormalRevivalVideoBtn", _showNormalRevivalVideoBtn);
    r.Reference("killInfoList", killInfoList);
    r.Field("timeWarnColor", timeWarnColor);
    r.Field("timeWarnDuration", timeWarnDuration);
    r.Field("timeWarnThreshold", timeWarnThreshold);
    r.Field("waitForRevivalTime", waitForRevivalTime);
    r.Field("healthColor", healthColor);
    r.Field("healthLowColor", healthLowColor);
}

void SimpleHUD::Awake() {
    Instance.Set(this);
    Transform* root = &transform();
    // The lookups come before the hiding and the button wiring below, which must act on the
    // objects finally chosen. A child that is not found leaves the configured reference in place.
    if (auto* s = GameUtility::FindDeepChild<GameObject>(root, "Setting")) settingObj = s;
    Show(settingObj, false);
    if (auto* b = GameUtility::FindDeepChild<Button>(root, "Button_Set")) settingBtn = b;
    if (auto* k = GameUtility::FindDeepChild<Text>(root, "KillNum")) killText = k;
    Show(_headShoot, false);
    // Saved before any tween runs: UpdateTeamClock animates these values and needs the originals
    // to put back when the animation ends.
    if (clockText) clockColor_ = clockText->color;
    if (endClockText) {
        endClockColor_ = endClockText->color;
        endClockScale_ = endClockText->transform().GetLocalScale();
    }

    HudSprites::DrawTree(gameObject());
    for (const std::string& s : pickUpMessageList) HudSprites::Ensure(s);

    // The listeners hold a Ref and not a bare this, so a click that arrives after the HUD is gone
    // finds null and does nothing.
    Ref<SimpleHUD> self(this);
    auto wire = [&self](Button* b, void (SimpleHUD::*handler)()) {
        if (!b) return;
        b->onClick.AddListener([self, handler] {
            if (SimpleHUD* h = self.Get()) (h->*handler)();
        });
    };
    wire(settingBtn, &SimpleHUD::OnClickSetting);
    wire(clipBtn, &SimpleHUD::OnClickWeapon);
    wire(_showRevivalVideoBtn, &SimpleHUD::OnClickShowRevivalVideo);
    wire(_showNormalRevivalVideoBtn, &SimpleHUD::OnClickShowNormalRevivalVideo);
    wire(closeMapBtn, &SimpleHUD::CloseMapFun);
    wire(closeEnemyBtn, &SimpleHUD::CloseEnemyFun);
    wire(gcBtn, &SimpleHUD::GCFun);
    wire(closeRainBtn, &SimpleHUD::CloseRainFunc);
    if (settingObj)
        wire(GameUtility::FindDeepChild<Button>(&settingObj->transform(), "Button_Close"),
             &SimpleHUD::CloseSetting);
}

void SimpleHUD::Start() {
    Show(revivalPlane, false);
    Show(revivalNormalPlane, false);
    if (MatchView::IsDeathmatch()) {
        const bool team = MatchView::IsTeamMatch();
        Show(_infoBtn, true);
        Show(teamTimeContainer, team);
        Show(soloTimeContainer, !team);
    } else {
        Show(_infoBtn, false);
        Show(teamTimeContainer, false);
        // A mission borrows the solo container because UpdateMission writes its numbers into the
        // solo texts.
        Show(soloTimeContainer, MatchView::IsMission());
    }
}

// The clock tweens loop without end and the pickup fade may still be waiting, and unlike the
// timers they are not routines of this component. They are therefore ended by hand here.
void SimpleHUD::OnDestroy() {
    timeBigEvent.Kill();
    timeFadeEvent.Kill();
    timeWarningEvent.Kill();
    pickUpFade_.Kill();
    Instance.Clear(this);
}

// The result is kept in player, so the searches run only while that reference is empty. With no
// player in the match or the scene, both are repeated on each call.
FPSPlayer* SimpleHUD::Player() {
    if (!player) player = MatchView::Player();
    if (!player) player = GameObject::FindObjectOfType<FPSPlayer>();
    return player.Get();
}

void SimpleHUD::Update() {
    FPSPlayer* p = Player();
    // Weapon figures are refreshed only for a living player, but health is read after death too:
    // UpdateHealth has to see zero to empty the bar and end the kill streak.
    if (p && p->hitPoints > 0) UpdateWeapon();
    if (p) UpdateHealth();
    if (MatchView::IsDeathmatch()) {
        if (MatchView::IsTeamMatch())
            UpdateTeamClock();
        else
            UpdateSolo();
    } else if (MatchView::IsMission()) {
        UpdateMission();
    }
}

void SimpleHUD::UpdateWeapon() {
    if (!rack_) {
        FPSPlayer* p = Player();
        PlayerWeapons* rack = p ? p->gameObject().GetComponentInChildren<PlayerWeapons>(true) : nullptr;
        rack_ = rack ? rack : GameObject::FindObjectOfType<PlayerWeapons>();
    }
    PlayerWeapons* rack = rack_.Get();
    WeaponBehavior* weapon = rack ? rack->Current() : nullptr;
    // Melee weapons have no rounds to count.
    if (weapon && !weapon->IsMelee()) {
        SetText(clipTextLeft, std::to_string(weapon->bulletsLeft));
        SetText(clipTextRight, "/" + std::to_string(weapon->ammo));
    } else {
        SetText(clipTextLeft, "0");
        SetText(clipTextRight, "0");
    }
    // Besides guarding the icon, this keeps the clamp below valid: an empty catalogue would give
    // it an upper bound of -1, under its lower bound of 0.
    if (!rack || !WeaponManager::Instance || WeaponManager::Instance->weapons.empty()) return;
    const auto& catalogue = WeaponManager::Instance->weapons;
    // currentWeapon is one ahead of the catalogue index: 3 selects entry 2, while 0 would give -1
    // and is held at entry 0.
    clipNum = std::clamp(rack->currentWeapon - 1, 0, static_cast<int>(catalogue.size()) - 1);
    if (clipWeaponImg) {
        const std::string& icon = catalogue[static_cast<size_t>(clipNum)].shopGunSprite;
        // Compared first so that the sprite is ensured and assigned only when the weapon changes,
        // not each frame.
        if (clipWeaponImg->sprite != icon) {
            HudSprites::Ensure(icon);
            clipWeaponImg->sprite = icon;
        }
    }
}

// Must be called only when Player() is not null, which Update checks. Fractions are cut when
// hitPoints becomes hp.
void SimpleHUD::UpdateHealth() {
    hp = static_cast<int>(Player()->hitPoints);
    if (hpSlider) {
        // Multiplies before dividing because these are integers: 75 hp gives 26250 / 100 = 262
        // units, whereas 75 / 100 first would give 0. Negative health is held at width 0.
        if (RectTransform* rt = hpSlider->rectTransform())
            rt->sizeDelta.x = static_cast<float>(std::max(0, hp * kHealthBarFullWidth / kFullHealth));
    }
    if (hp <= 0) {
        _killContinueNum = 0;
        return;
    }
    if (hpSlider) hpSlider->color = hp <= kHealthRedAtOrBelow ? healthLowColor : healthColor;
}

// Runs two independent alarms from the whole seconds left: the large final countdown and the
// colour warning on the ordinary clock. Each starts its looping tweens once, on entering its
// range, and undoes them on leaving it, so the tween handles also serve as the record of which
// alarm is on.
void SimpleHUD::UpdateTeamClock() {
    SetText(team1Text, std::to_string(MatchView::Team1Kills()));
    SetText(team2Text, std::to_string(MatchView::Team2Kills()));
    const int t = MatchView::GetTimeLeft();
    SetText(clockText, GameUtility::SecondToMinute(t));

    if (t >= 1 && t <= kCountdownFrom) {
        if (endClockText) {
            Show(&endClockText->gameObject(), true);
            endClockText->text = std::to_string(t);
            // The text changes with each second, but the tweens loop by themselves. Without this
            // test, new ones would be started on the same label each frame.
            if (!timeBigEvent.IsActive() && !timeFadeEvent.IsActive()) {
                timeBigEvent = DOScale(endClockText->transform(), Vector3(-1, 1, 0), kClockAnimSeconds)
                                   .SetLoops(-1, LoopType::Restart);
                timeFadeEvent =
                    DOFade(*endClockText, 0.5f, kClockAnimSeconds).SetLoops(-1, LoopType::Restart);
            }
        }
    } else if (timeBigEvent.IsActive() && timeFadeEvent.IsActive()) {
        timeBigEvent.Kill();
        timeFadeEvent.Kill();
        timeBigEvent = Tween();
        timeFadeEvent = Tween();
        if (endClockText) {
            // Killing a tween can leave the label at a half-turned scale and a faded colour, so
            // the values saved in Awake are put back before it is hidden.
            endClockText->transform().SetLocalScale(endClockScale_);
            endClockText->color = endClockColor_;
            Show(&endClockText->gameObject(), false);
        }
    }

    // With the default threshold of 30, the clock pulses from 29 down to 1. The tips show at 29
    // and 28 and go at 27, when the first-time hint may open. 27 lasts for many frames, and the
    // flag that ShowNoTimePlane stores keeps the hint from being opened again in each of them.
    if (t > 0 && t < timeWarnThreshold) {
        Show(timeWarningTips, t > timeWarnThreshold - 3);
        if (t == timeWarnThreshold - 3 && ArchiveData::GetInstance().GetIsShowNoTime() == 0)
            ShowNoTimePlane();
        if (!timeWarningEvent.IsActive() && clockText)
            timeWarningEvent =
                DOColor(*clockText, timeWarnColor, timeWarnDuration).SetLoops(-1, LoopType::Yoyo);
    } else if (timeWarningEvent.IsActive()) {
        timeWarningEvent.Kill();
        timeWarningEvent = Tween();
        if (clockText) clockText->color = clockColor_;
    }
}

void SimpleHUD::UpdateSolo() {
    SetText(soloWinText, "/" + std::to_string(GameConfig::soloKillWins));
    const std::vector<PlayerData>& ranked = MatchView::GetSoloInfo();
    // The front entry is taken as the leader, so this relies on GetSoloInfo returning the list
    // ranked by kills. An empty list leaves the last figure standing.
    if (!ranked.empty()) SetText(soloMaxText, std::to_string(ranked.front().kills));
}

// Uses the solo texts for another pair of numbers: 4 living out of 10 enemies reads "4" and "/10".
void SimpleHUD::UpdateMission() {
    SetText(soloWinText, "/" + std::to_string(MatchView::EnemiesCount()));
    SetText(soloMaxText, std::to_string(MatchView::GetLivePeople()));
}

// Takes the id by reference and clears it, so a finished or stopped routine is not stopped a
// second time through an old id. Calling it with an id that was not set is harmless.
void SimpleHUD::StopRoutineIfRunning(RoutineId& id) {
    if (id.Valid()) StopRoutine(id);
    id = RoutineId{};
}

void SimpleHUD::KillEvent() {
    // The previous notice's timer goes first. With kills at 0 and 0.8 seconds, it would otherwise
    // hide the second notice at 1.0 instead of 1.8.
    StopRoutineIfRunning(killNoticeTimer_);
    ++_killContinueNum;
    playerLifeKill = _killContinueNum;
    SetText(killText, engine::Localization::Instance().Format(kKillStreakKey, _killContinueNum));
    Show(_killShoot, true);
    GameObject* notice = _killShoot;
    killNoticeTimer_ = Invoke(kKillNoticeSeconds, [notice] { Show(notice, false); });
    if (GameManager* m = GameManager::Instance) ++m->killEnemyNum;
    TaskManager::Count(TaskType::KillCount);
}

void SimpleHUD::HeadShootEvent() {
    StopRoutineIfRunning(headShotTimer_);
    ++_killContinueNum;
    Show(_headShoot, true);
    GameObject* notice = _headShoot;
    headShotTimer_ = Invoke(kHeadShotNoticeSeconds, [notice] { Show(notice, false); });
    if (GameManager* m = GameManager::Instance) ++m->headShotNum;
    TaskManager::Count(TaskType::HeadShotCount);
}

// killInfoList is the pool of free feed entries. One is taken from the front here and AddKillTips
// puts it back at the end once it closes. When the pool is empty the kill is not shown; a null
// entry is dropped from the pool for good.
void SimpleHUD::ShowKillerInfo(int DierId, int KillerId, int killType) {
    if (killInfoList.empty()) return;
    KillInfoTips* tips = killInfoList.front();
    killInfoList.erase(killInfoList.begin());
    if (!tips) return;
    tips->InitInfo(DierId, KillerId, killType);
    // The shown entries close up from the top, newest first: the oldest leaves at the bottom,
    // so the feed never has an empty row between two kills.
    engine::Transform* feed = tips->transform().GetParent();
    if (!feed) return;
    std::vector<KillInfoTips*> shown;
    for (engine::Transform* child : feed->Children())
        if (auto* t = child->gameObject().GetComponent<KillInfoTips>(); t && child->gameObject().activeSelf())
            shown.push_back(t);
    std::sort(shown.begin(), shown.end(),
              [](const KillInfoTips* a, const KillInfoTips* b) { return a->shownOrder() > b->shownOrder(); });
    // Only the vertical position is set. With three entries showing, the newest sits at 0, the
    // next at -38 and the oldest at -76.
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rect = shown[i]->gameObject().GetComponent<RectTransform>())
            rect->anchoredPosition = {rect->anchoredPosition.x, -kKillFeedPitch * static_cast<float>(i)};
}

void SimpleHUD::AddKillTips(KillInfoTips* tips) {
    // The search keeps an entry from being in the pool twice, which would let two kills take the
    // same row and the second overwrite the first.
    if (tips && std::find(killInfoList.begin(), killInfoList.end(), tips) == killInfoList.end())
        killInfoList.push_back(tips);
}

void SimpleHUD::ShowGameEndEffect(bool isWin) {
    Show(winEffect, isWin);
    Show(loseEffect, !isWin);
    Show(revivalPlane, false);
    // A death in the same moment as the last kill: no revival is offered over a decided mission.
    if (revivalNormalPlane && revivalNormalPlane->activeSelf()) {
        // Hiding the panel is not enough: a running drain would still reach zero and call the
        // handler with false. Clearing the callback also leaves a late advertisement result with
        // nothing to call.
        StopRoutineIfRunning(drain_);
        revivalCallBack = nullptr;
        Show(revivalNormalPlane, false);
    }
}

void SimpleHUD::CloseEndGameEffect() {
    Show(winEffect, false);
    Show(loseEffect, false);
}

// The caller passes its own closer id, so the health and god effects run side by side, while a
// repeat of the same effect restarts its time.
void SimpleHUD::ShowEffect(std::vector<GameObject*>& list, AudioSource* sound, float seconds,
                           RoutineId& closer) {
    StopRoutineIfRunning(closer);
    for (GameObject* g : list) Show(g, true);
    if (sound) sound->Play();
    // The closing routine gets its own list of Refs, because an object may be destroyed during the
    // wait and is then skipped.
    std::vector<Ref<GameObject>> shown(list.begin(), list.end());
    closer = Invoke(seconds, [shown] {
        for (const Ref<GameObject>& g : shown) Show(g.Get(), false);
    });
}

void SimpleHUD::ShowAddHpEffect() {
    ShowEffect(_hpEffectList, _hpRecoverAudio, kHpEffectSeconds, hpEffectTimer_);
}

void SimpleHUD::ShowAddGodManEffect() {
    ShowEffect(_godManEffectList, _godManRecoverAudio, kGodEffectSeconds, godEffectTimer_);
}

void SimpleHUD::ShowPickUpPanel(int count, int type) {
    SetText(pickUpMessageCount, "+" + std::to_string(count));
    if (pickUpMessageImg && type >= 0 && type < static_cast<int>(pickUpMessageList.size())) {
        const std::string& sprite = pickUpMessageList[static_cast<size_t>(type)];
        HudSprites::Ensure(sprite);
        pickUpMessageImg->sprite = sprite;
    }
    if (!showPickUpMessagePanel) return;
    Show(&showPickUpMessagePanel->gameObject(), true);
    // The old fade must end before alpha is set, or it would go on lowering the new message. Each
    // message then stays full for 3 seconds and fades over the next 3.
    pickUpFade_.Kill();
    showPickUpMessagePanel->alpha = 1;
    pickUpFade_ = DOFade(*showPickUpMessagePanel, 0, kPickUpFadeSeconds).SetDelay(kPickUpHoldSeconds);
}

void SimpleHUD::ShowNoBulletPlane() {
    Show(_noBulletFirstPlane, true);
    ArchiveData::GetInstance().SetIsShowNoBullet(1);
}

void SimpleHUD::ShowNoTimePlane() {
    Show(_noTimeFirstPlane, true);
    ArchiveData::GetInstance().SetIsShowNoTime(1);
}

void SimpleHUD::OnClickSetting() {
    Show(settingObj, true);
}

void SimpleHUD::CloseSetting() {
    Show(settingObj, false);
}

void SimpleHUD::OnClickWeapon() {
    if (GameManager* m = GameManager::Instance) m->ShowWeaponChooseInGame(true);
    if (_noBulletFirstPlane && _noBulletFirstPlane->activeSelf()) Show(_noBulletFirstPlane, false);
}

// targetId is an index into MatchView::AllPlayers. When it is outside the list, the killer's texts
// stay as they were, but the panel and its countdown still start.
void SimpleHUD::ShowRevivalPlane(int targetId, std::function<void(bool)> handler) {
    _canRespawn = false;
    revivalCallBack = std::move(handler);
    const std::vector<PlayerData>& records = MatchView::AllPlayers();
    if (targetId >= 0 && targetId < static_cast<int>(records.size())) {
        const PlayerData& killer = records[static_cast<size_t>(targetId)];
        SetText(_killerName, KillInfoTips::DisplayName(killer.id, killer.name));
        SetText(_killerKillNum, std::to_string(killer.kills));
        SetText(_killerDeathNum, std::to_string(killer.deaths));
        FillKillerWeapon(killer.characterObj.Get());
    }
    Show(revivalPlane, true);
    if (fillAmountText) Show(&fillAmountText->gameObject(), true);
    Show(respawnTip, false);
    // Greyed out while it cannot respawn yet.
    if (_showRevivalVideoBtn) _showRevivalVideoBtn->interactable = false;
    // A countdown left from an earlier death would also lower waitForRevivalTime and make the wait
    // run at double speed.
    StopRoutineIfRunning(countdown_);
    waitForRevivalTime = kDeathmatchRespawnWait;
    // The first step comes after 0.01 seconds, so the 8 is shown as 7 almost at once, and 0 is
    // reached about 7 seconds after the panel opens.
    countdown_ = StartRepeating(kCountdownFirstStep, 1, [this] { RevivalCountdownStep(); });
}

void SimpleHUD::FillKillerWeapon(GameObject* body) {
    if (!body || !WeaponManager::Instance) return;
    // A bot's gun names its catalogue weapon by the object it hangs on.
    auto* gun = body->GetComponentInChildren<SoldierGun>(true);
    if (!gun) return;
    WeaponItem* item = nullptr;
    if (gun->muzzle && gun->muzzle->GetParent())
        item = WeaponManager::Instance->FindByName(gun->muzzle->GetParent()->gameObject().name);
    // Falls back to the name of the gun's own object when the parent of the muzzle is absent or
    // not in the catalogue. If neither name matches, the panel keeps what it had.
    if (!item) item = WeaponManager::Instance->FindByName(gun->gameObject().name);
    if (!item) return;
    SetText(_killerWeapon, item->displayName);
    if (_killerWeaponImg) {
        HudSprites::Ensure(item->shopGunSprite);
        _killerWeaponImg->sprite = item->shopGunSprite;
    }
    // The same item is handed to the respawn panel, so the weapon it works with is the one named
    // in the texts.
    if (revivalPlane)
        if (auto* panel = revivalPlane->GetComponent<RespawnPanel>()) panel->productItem = item;
}

void SimpleHUD::RevivalCountdownStep() {
    --waitForRevivalTime;
    SetText(fillAmountText, std::to_string(std::max(waitForRevivalTime, 0)));
    if (waitForRevivalTime > 0) return;
    if (fillAmountText) Show(&fillAmountText->gameObject(), false);
    Show(respawnTip, true);
    // Set together with the button's interactable state; OnClickShowRevivalVideo tests this flag
    // itself and does not depend on the button being greyed out.
    _canRespawn = true;
    if (_showRevivalVideoBtn) _showRevivalVideoBtn->interactable = true;
    StopRoutineIfRunning(countdown_);
}

void SimpleHUD::OnClickShowRevivalVideo() {
    if (!_canRespawn) return;
    // Cleared before the handler runs, so a second click cannot ask for the same respawn twice. No
    // video is played on this path: the handler gets true directly.
    _canRespawn = false;
    Show(revivalPlane, false);
    // Called through a copy, since the handler may open a revival panel again and so replace
    // revivalCallBack while it is still running.
    std::function<void(bool)> handler = revivalCallBack;
    if (handler) handler(true);
}

void SimpleHUD::ShowNormalRevivalPlane(std::function<void(bool)> handler) {
    revivalCallBack = std::move(handler);
    Show(revivalNormalPlane, true);
    normalFill_ = 1;
    if (fillAmountNormalImg) fillAmountNormalImg->fillAmount = normalFill_;
    StopRoutineIfRunning(drain_);
    drain_ = StartRepeating(0, kDrainStep, [this] { RevivalDrainStep(); });
}

// Works in seconds and stores a fraction. With a wait of 5, the first step gives 1 x 5 - 0.02 =
// 4.98, or a fill of 0.996, and about 250 steps of 0.02 seconds empty the image. A wait of 0 ends
// on the first step.
void SimpleHUD::RevivalDrainStep() {
    const float wait = static_cast<float>(waitForRevivalTime);
    const float x = normalFill_ * wait - kDrainStep;
    normalFill_ = wait > 0 ? x / wait : 0;
    if (fillAmountNormalImg) fillAmountNormalImg->fillAmount = std::max(normalFill_, 0.f);
    if (x > 0) return;
    // The drain stops before the handler is called: if the handler opens this panel again, a later
    // stop would end the new drain instead of this one. The false tells it that the offer ran out.
    StopRoutineIfRunning(drain_);
    Show(revivalNormalPlane, false);
    std::function<void(bool)> handler = revivalCallBack;
    if (handler) handler(false);
}

void SimpleHUD::OnClickShowNormalRevivalVideo() {
    // Stopped before the advertisement starts, so the offer cannot run out while the player is
    // watching.
    StopRoutineIfRunning(drain_);
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads) return;
    // The result may arrive after the scene has changed, so the callback holds a Ref and gives up
    // when the HUD no longer exists.
    Ref<SimpleHUD> self(this);
    ads->ShowRewardVedio([self](bool rewarded) {
        SimpleHUD* h = self.Get();
        if (!h) return;
        Show(h->revivalNormalPlane, false);
        std::function<void(bool)> handler = h->revivalCallBack;
        if (handler) handler(rewarded);
    });
}

void SimpleHUD::CloseMapFun() {
    if (minimapObj) minimapObj->SetActive(!minimapObj->activeSelf());
}

void SimpleHUD::CloseEnemyFun() {
    // Bodies hidden by the last call come back; otherwise every live bot body goes.
    if (!hiddenEnemies_.empty()) {
        for (const Ref<GameObject>& g : hiddenEnemies_)
            if (g) g->SetActive(true);
        hiddenEnemies_.clear();
        return;
    }
    for (SoldierGun* gun : GameObject::FindObjectsOfType<SoldierGun>()) {
        GameObject* body = &gun->gameObject();
        while (body->transform().GetParent()) body = &body->transform().GetParent()->gameObject();
        if (body->GetComponentInChildren<FPSPlayer>(true)) continue;
        hiddenEnemies_.emplace_back(body);
        body->SetActive(false);
    }
}

void SimpleHUD::GCFun() {
    Time::SetTimeScale(1);
}

void SimpleHUD::CloseRainFunc() {
    if (GameObject* rain = GameObject::Find("nostatic")) {
        rain->SetActive(false);
        // Once the object is off, the name search may not return it, so this reference is the way
        // back. The second branch runs only when the search finds nothing.
        hiddenRain_ = rain;
    } else if (GameObject* hidden = hiddenRain_.Get()) {
        hidden->SetActive(true);
        hiddenRain_ = nullptr;
    }
}
