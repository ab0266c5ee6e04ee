#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/CombatHud.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "match/MatchHud.h"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class FPSPlayer;
class KillInfoTips;
class PlayerWeapons;

// The in-match heads-up display, one per match scene (deathmatch and mission alike): ammunition
// and weapon icon, health bar, scores and clock, kill and head-shot notices with the streak, the
// kill feed, short effects, first-time hints, and the two revival panels.
//
// Every part is optional: a part the scene does not set is skipped. The player is `player` when
// set, else the running match's player, else the first FPSPlayer in the scene; the weapon rack is
// looked up under the player. The match is read through MatchView. Notice, effect and panel
// timers are routines of this component, so they stop with it.
class SimpleHUD : public engine::Component, public MatchHud, public CombatHud {
public:
    // Bar width = hp x kHealthBarFullWidth / kFullHealth (whole units).
    static constexpr int kHealthBarFullWidth = 350;
    static constexpr int kFullHealth = 100;
    static constexpr int kHealthRedAtOrBelow = 50;
    static constexpr float kKillNoticeSeconds = 1.f;
    // The streak notice's text, "KILL x" and the count ({0}) in every language.
    static constexpr const char* kKillStreakKey = "hud.killStreak";
    static constexpr float kHeadShotNoticeSeconds = 1.5f;
    static constexpr float kHpEffectSeconds = 1.f;
    static constexpr float kGodEffectSeconds = 3.f;
    // Height of a kill-feed row and the gap under it, in canvas units.
    static constexpr float kKillFeedPitch = 38.f;
    static constexpr float kPickUpHoldSeconds = 3.f;
    static constexpr float kPickUpFadeSeconds = 3.f;
    static constexpr int kCountdownFrom = 5;
    static constexpr float kClockAnimSeconds = 1.f;
    static constexpr int kDeathmatchRespawnWait = 8;
    static constexpr float kCountdownFirstStep = 0.01f;
    static constexpr float kDrainStep = 0.02f;

    // The HUD of the current scene; null when none exists.
    static inline engine::InstanceSlot<SimpleHUD> Instance;

    // Scene parts.
    engine::Ref<FPSPlayer> player;
    engine::Text* team1Text = nullptr;
    engine::Text* team2Text = nullptr;
    engine::Text* clipTextLeft = nullptr;
    engine::Text* clipTextRight = nullptr;
    engine::Text* clockText = nullptr;
    engine::Text* endClockText = nullptr;
    engine::Text* soloMaxText = nullptr;
    engine::Text* soloWinText = nullptr;
    engine::Text* killText = nullptr;
    engine::Image* hpSlider = nullptr;
    engine::Image* clipWeaponImg = nullptr;
    engine::Button* clipBtn = nullptr;
    engine::Button* settingBtn = nullptr;
    engine::GameObject* teamTimeContainer = nullptr;
    engine::GameObject* soloTimeContainer = nullptr;
    engine::GameObject* timeWarningTips = nullptr;
    engine::GameObject* _headShoot = nullptr;
    engine::GameObject* _killShoot = nullptr;
    std::vector<engine::GameObject*> _hpEffectList;
    engine::AudioSource* _hpRecoverAudio = nullptr;
    std::vector<engine::GameObject*> _godManEffectList;
    engine::AudioSource* _godManRecoverAudio = nullptr;
    engine::GameObject* winEffect = nullptr;
    engine::GameObject* loseEffect = nullptr;
    engine::CanvasGroup* showPickUpMessagePanel = nullptr;
    engine::Text* pickUpMessageCount = nullptr;
    engine::Image* pickUpMessageImg = nullptr;
    // Sprite names by pickup type (0 health, 1 ammunition, 2 grenade).
    std::vector<std::string> pickUpMessageList;
    engine::GameObject* _noBulletFirstPlane = nullptr;
    engine::GameObject* _noTimeFirstPlane = nullptr;
    engine::GameObject* _infoBtn = nullptr;
    engine::GameObject* settingObj = nullptr;
    // Optional debug parts: the minimap CloseMapFun toggles and the buttons of the four toggles.
    engine::GameObject* minimapObj = nullptr;
    engine::Button* closeMapBtn = nullptr;
    engine::Button* closeEnemyBtn = nullptr;
    engine::Button* gcBtn = nullptr;
    engine::Button* closeRainBtn = nullptr;

    // Respawn panels.
    engine::GameObject* revivalPlane = nullptr;
    engine::Text* fillAmountText = nullptr;
    engine::GameObject* respawnTip = nullptr;
    engine::Button* _showRevivalVideoBtn = nullptr;
    engine::Text* _killerName = nullptr;
    engine::Text* _killerKillNum = nullptr;
    engine::Text* _killerDeathNum = nullptr;
    engine::Text* _killerWeapon = nullptr;
    engine::Image* _killerWeaponImg = nullptr;
    engine::GameObject* revivalNormalPlane = nullptr;
    engine::Image* fillAmountNormalImg = nullptr;
    engine::Button* _showNormalRevivalVideoBtn = nullptr;

    // Settings and state.
    engine::Color timeWarnColor{1, 0, 0, 1};
    engine::Color healthColor{0.3f, 0.85f, 0.35f, 1};
    engine::Color healthLowColor{0.9f, 0.2f, 0.15f, 1};
    float timeWarnDuration = 1;
    int timeWarnThreshold = 30;
    std::vector<KillInfoTips*> killInfoList;
    int _killContinueNum = 0;
    int playerLifeKill = 0;
    int hp = 0;
    int clipNum = 0;
    engine::Tween timeBigEvent;
    engine::Tween timeFadeEvent;
    engine::Tween timeWarningEvent;
    bool _canRespawn = false;
    int waitForRevivalTime = 5;
    std::function<void(bool)> revivalCallBack;

    // Content fields: player, every text, image, button and object above (object paths),
    // _hpEffectList, _godManEffectList, killInfoList (lists of paths), pickUpMessageList (sprite
    // names), timeWarnColor, timeWarnDuration, timeWarnThreshold, waitForRevivalTime, healthColor,
    // healthLowColor (the bar above and at or below half health).
    void Configure(engine::ConfigReader& reader) override;
    // Instance, the fixed children ("Setting", "Button_Set", "KillNum"), button wiring, and the
    // sprites of the tree drawn into the sprite library.
    void Awake() override;
    // The match start: which containers show for the kind of match.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // MatchHud.
    void ShowKillerInfo(int DierId, int KillerId, int killType) override;
    void ShowGameEndEffect(bool isWin) override;
    void CloseEndGameEffect() override;
    void ShowAddGodManEffect() override;

    // CombatHud.
    void KillEvent() override;
    void HeadShootEvent() override;
    int PlayerLifeKill() const override { return playerLifeKill; }
    void ShowRevivalPlane(int targetId, std::function<void(bool)> handler) override;
    void ShowNormalRevivalPlane(std::function<void(bool)> handler) override;
    void ShowPickUpPanel(int count, int type) override;
    void ShowNoBulletPlane() override;
    void ShowAddHpEffect() override;

    void ShowNoTimePlane();
    // A kill-feed entry closed: it is free again.
    void AddKillTips(KillInfoTips* tips);

    // Button handlers.
    void OnClickSetting();
    // The close button of the settings panel ("Setting/Button_Close").
    void CloseSetting();
    void OnClickWeapon();
    void OnClickShowRevivalVideo();
    void OnClickShowNormalRevivalVideo();

    // Debug toggles. CloseMapFun: the minimap's visibility. CloseEnemyFun: every bot body off,
    // and the same bodies back on the next call. GCFun: the time scale back to 1 (memory is
    // freed by its owners here). CloseRainFunc: the scene object "nostatic" off and back on.
    void CloseMapFun();
    void CloseEnemyFun();
    void GCFun();
    void CloseRainFunc();

    // The player the HUD reads; null when there is none.
    FPSPlayer* Player();

private:
    void UpdateWeapon();
    void UpdateHealth();
    void UpdateTeamClock();
    void UpdateSolo();
    void UpdateMission();
    void RevivalCountdownStep();
    void RevivalDrainStep();
    void FillKillerWeapon(engine::GameObject* body);
    void StopRoutineIfRunning(engine::RoutineId& id);
    void ShowEffect(std::vector<engine::GameObject*>& list, engine::AudioSource* sound, float seconds,
                    engine::RoutineId& closer);

    engine::Ref<PlayerWeapons> rack_;
    engine::RoutineId killNoticeTimer_;
    engine::RoutineId headShotTimer_;
    engine::RoutineId hpEffectTimer_;
    engine::RoutineId godEffectTimer_;
    engine::RoutineId countdown_;
    engine::RoutineId drain_;
    engine::Tween pickUpFade_;
    float normalFill_ = 1;
    engine::Color clockColor_{1, 1, 1, 1};
    engine::Color endClockColor_{1, 1, 1, 1};
    engine::Vector3 endClockScale_{1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> hiddenEnemies_;
    engine::Ref<engine::GameObject> hiddenRain_;
};
