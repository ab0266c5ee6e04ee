#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/MatchLink.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "match/GameStatu.h"
#include "match/PlayerData.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

class FPSPlayer;
class MatchBodies;
class MatchHud;

// Runs one deathmatch: a team match (the player and three allied bots against four enemy bots,
// on the 90 s clock) or a solo match (the player against five bots, first to 15 kills). There is
// one per deathmatch scene; `instance` is it. It is also the combat code's deathmatch
// (MatchLink), attached when created and detached when destroyed.
//
// Combatant ids: the player is 0, bots 1 .. N-1 (N = teamNum or soloNum, published as
// GameConfig::currentPlayerCount); ids below N/2 are side 1, the player's. A bot's body is named
// with its id in decimal.
//
// Configuration, in the scene (fields below) or from the scene's MapInfo: any model list left
// empty is copied from MapInfo when the controller is created, any spawn list left empty when the
// match starts (MapInfo fills its spawn groups when it wakes). m_Player, when not set, is the
// object tagged "Player"; rt_Finish, when not set, the scene's object carrying a
// MatchFinishPanel, as the controller wakes. The HUD (a MatchHud in the scene) and the results
// panel are optional, as are the audio service, the ad facade and the sound fields; whatever is
// absent is skipped.
//
// Delays (bot spawn 2 s, respawns 5 s, god mode 3 s, end sequence 2 s + 3 s) run in game time
// on routines owned by the controller. Creating bots and respawning need INGAME, so a respawn
// due after the result is dropped; deaths are still counted after the result.
class GameController : public engine::Component, public MatchLink::Deathmatch {
public:
    using GameStatu = ::GameStatu;

    static constexpr float kBotSpawnDelay = 2.f;
    static constexpr float kBotRespawnDelay = 5.f;
    static constexpr float kLookDelay = 0.1f;
    static constexpr float kGodModeSeconds = 3.f;
    static constexpr float kWinningKillBulletTime = 0.9f;
    static constexpr float kFinishFirstWait = 2.f;
    static constexpr float kFinishSecondWait = 3.f;
    static constexpr float kRatePromptDelay = 0.1f;
    static constexpr float kMinimumFixedStep = 0.02f;
    static constexpr int kHighLevelStart = 6;
    static constexpr float kHealthPerLevel = 2.5f;
    static constexpr float kMaxHealthAdd = 100.f;

    // The controller of the current scene; null when none exists.
    static inline engine::InstanceSlot<GameController> instance;

    // Configuration.
    std::vector<std::string> botNameList{
        "Andy", "Paul", "Steven",  "Helen", "Lobin", "Liam",   "Emma",   "Olivia", "Ava",    "Lsabella",
        "Mia",  "Noah", "William", "James", "Mason", "Elijah", "Oliver", "Jacob",  "Evelyn", "Abigail"};
    int teamNum = 8;
    int soloNum = 6;
    int totalGameTime = 90;
    float enemyHealthAdd = 10;
    // The player's health component (on the player's body).
    engine::Ref<FPSPlayer> m_Player;
    // Bot model templates ("templates/bots/Solo_0").
    std::vector<std::string> soloObjects;
    std::vector<std::string> allTeamGoodList;
    std::vector<std::string> allTeamBadList;
    // Spawn points: position and rotation of each object. First half: side 1.
    std::vector<engine::Transform*> teamSpawnPosition;
    std::vector<engine::Transform*> soloSpawnPosition;
    engine::Ref<engine::GameObject> rt_Finish;
    engine::AudioClipPtr ac_Start;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bgMusicSource;

    // State.
    bool IsTeamMode = true;
    std::vector<PlayerData> all_players;
    int team1Kills = 0;
    int team2Kills = 0;
    int timeLeft = 0;
    float gameTimeTicket = 0;
    GameStatu curStatu = GameStatu::NONE;
    int randomPlayerPosition = 0;
    std::vector<std::string> teamGoodList;
    std::vector<std::string> teamBadList;
    std::vector<std::string> nowObjects;
    std::vector<engine::Transform*> spawnPosition;
    std::vector<PlayerData> team1Info;
    std::vector<PlayerData> team2Info;
    std::vector<PlayerData> soloInfo;

    GameController();
    ~GameController() override;

    // Content fields: botNameList, teamNum, soloNum, totalGameTime, enemyHealthAdd, m_Player,
    // soloObjects, allTeamGoodList, allTeamBadList, teamSpawnPosition, soloSpawnPosition
    // (lists of object paths), rt_Finish, ac_Start (clip path), audioSource, bgMusicSource.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A combatant died (the player included, DierId 0). killerId -1: nobody is credited, and
    // nothing is counted, shown or respawned.
    void OnEnemyDeath(int DierId, int killerId, int killType) override;
    void RespawnPlayer() override;
    void RespawnEnemy(int id);
    void SpawnEnemy();
    // A larger (or smaller) match than the content's: `count` combatants, the player among them,
    // for this match's mode (teamNum or soloNum). Only before the match starts; a team match
    // splits them evenly, so `count` should be even there.
    void SetCombatantCount(int count);
    std::string GotRandomName();
    bool IsMaxKiller() const;
    // Sorted by kills, highest first; equal counts keep id order.
    const std::vector<PlayerData>& GetTeam1Info();
    const std::vector<PlayerData>& GetTeam2Info();
    const std::vector<PlayerData>& GetSoloInfo();
    int GetTimeLeft() const { return timeLeft > 0 ? timeLeft : 0; }
    GameStatu CurState() const { return curStatu; }
    float EnemyHealthAdd() const override { return enemyHealthAdd; }
    void SetGameStatu(GameStatu statu) { curStatu = statu; }
    bool SlowDownTimesForWin() const;
    void ClosePlayerGodMode();
    void OnFinish(bool success);
    void DelayTimeCallBack(float time, std::function<void()> action);
    void DelayTimeCallBack(float time, int id, std::function<void(int)> action);

    // What the combat code asks (MatchLink): the player's body is id 0's, a bot's the current
    // body of its record.
    bool IsTeamMatch() const override { return IsTeamMode; }
    bool InPlay() const override { return curStatu == GameStatu::INGAME; }
    engine::GameObject* CombatantBody(int id) const override;
    std::string CombatantName(int id) const override;

    // Combatants of this match (N) and the number of side 1 (N/2).
    int PlayerCount() const;
    // The combat and AI calls; the game's own by default. Replace before the match starts.
    void SetBodies(std::unique_ptr<MatchBodies> bodies);
    MatchBodies& Bodies() const { return *bodies_; }

    // Game time of the match start, and whether the end sequence has run to its end (the
    // results are open): what a simulation waits for.
    double matchStartTime() const { return matchStartTime_; }
    bool finishSequenceDone() const { return finishDone_; }

    // The rate-prompt rule at the end of a match, shared with the mission controllers: count
    // one finished match and, on every third since launch, open the prompt `delay` seconds
    // later (through `owner`) unless the player rated or declined.
    static void CountFinishedMatch();
    static void RateUsDeal(engine::Component& owner, float delay);

protected:
    // Creation set-up, match start: overridable, as OnEnemyDeath.
    virtual void SetUpMatch();
    virtual void StartMatch();

private:
    // The scene's HUD, looked up once: a match reports every death to it. The HUD comes with the
    // map's scene, so a match without one (headless) does not look again at every death; one that
    // was found is looked for again once it is destroyed.
    MatchHud* Hud();
    engine::Ref<engine::Component> hudComponent_;
    MatchHud* hud_ = nullptr;
    bool hudSearched_ = false;
    engine::GameObject* PlayerObject() const;
    engine::Routine OnFinishStep(bool success);
    engine::Routine DelayRoutine(float time, std::function<void()> action);
    engine::GameObject* CreateBot(int id, int spawnIndex);
    // SetCombatantCount made the match larger than its content: bot models may repeat.
    bool modelsRepeat_ = false;
    void AudioSourcesMusicChanged();
    void TakeMapLists(bool spawnLists);
    static void DrawWithoutReplacement(std::vector<std::string>& from, std::vector<std::string>& into,
                                       size_t firstSlot, size_t count);
    int HighestKills() const;
    void FillView(std::vector<PlayerData>& view, int firstId, int endId);

    std::unique_ptr<MatchBodies> bodies_;
    double matchStartTime_ = 0;
    bool finishDone_ = false;
    bool listening_ = false;
};
