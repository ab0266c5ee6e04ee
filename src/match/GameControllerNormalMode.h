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
#include "frontend/services/MissionState.h"
#include "match/GameStatu.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

class FPSPlayer;
class MatchBodies;

// Runs one mission: the player alone against a fixed number of soldiers (or zombies, with
// isZombieMode) that enter in waves. Won when every enemy has been created and killed, lost when
// the player dies for good; a win advances the map's level. No clock. `instance` is it.
//
// Per level k (enemyStartCount 6 and enemyMaxCount 26 by default):
//   enemiesCount  k = 0: 4, k = 1: 5, k = 2: start, else start + k/2; at most the maximum
//   eachPerEnemy  soldiers: 2 below level 4, else k/10 + 3; zombies: k + 2 below 2, else k/10 + 4
//   enemyHealthAdd k x 5
// Enemies are spread over the spawn points evenly: every point is used once before any is used
// twice.
//
// Configuration, in the scene or from the scene's MapInfo: enemiesObjects when empty is copied
// when the controller is created, the spawn lists when they are empty at the match start;
// isZombieMode is set when either says so. m_Player defaults to the object tagged "Player",
// rt_Finish to the scene's object carrying a MatchFinishPanel as the controller wakes. HUD,
// results panel, controls, audio service and sound fields are optional.
class GameControllerNormalMode : public engine::Component,
                                 public MatchLink::Mission,
                                 public MissionState::Controller {
public:
    using GameStatu = ::GameStatu;

    static constexpr float kFirstSpawnDelay = 4.f;
    static constexpr float kFinishFirstWait = 1.f;
    static constexpr float kFinishSecondWait = 3.f;
    static constexpr float kRatePromptDelay = 0.1f;
    static constexpr int kMaxSpawnSteps = 1000;
    static constexpr int kPassLevelAbove = 5;
    static constexpr const char* kPassLevelFlag = "QuorvexPassLevel";
    static constexpr const char* kPassLevelEvent = "PassLevel_5";
    static constexpr const char* kNoEnemyModels = "Dont have Emeny object to spwan!";

    // The mission controller of the current scene; null when none exists.
    static inline engine::InstanceSlot<GameControllerNormalMode> instance;

    // Configuration.
    bool isZombieMode = false;
    // The player's health component (on the player's body).
    engine::Ref<FPSPlayer> m_Player;
    std::vector<std::string> enemiesObjects;
    std::vector<engine::Transform*> enemiesSpwanPosition;
    std::vector<engine::Transform*> playerSpawnPosition;
    engine::Ref<engine::GameObject> rt_Finish;
    engine::AudioClipPtr ac_Start;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bgMusicSource;

    // State.
    GameStatu curStatu = GameStatu::NONE;
    int level = 0;
    int enemiesCount = 0;
    int eachPerEnemy = 3;
    float enemyHealthAdd = 10;
    int enemyGenerated = 0;
    int enemyDeathCounter = 0;
    int alreadySpawnEnemyCount = 0;
    int livePeople = 0;
    // Enemies produced by each spawn point (by index into enemiesSpwanPosition).
    std::vector<int> unusedT;

    GameControllerNormalMode();
    ~GameControllerNormalMode() override;

    // Content fields: isZombieMode, m_Player, enemiesObjects (template paths),
    // enemiesSpwanPosition, playerSpawnPosition (object paths), rt_Finish, ac_Start (clip path),
    // audioSource, bgMusicSource.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One enemy died (reported once per enemy).
    void OnEnemyDeath() override;
    // The player accepted a revival: he stays where he fell, without god mode.
    void RespawnPlayer() override;
    int LivePeople() const { return livePeople; }
    // Enemies still to kill (the HUD's counter).
    int GetLivePeople() const { return enemiesCount - enemyDeathCounter; }
    int GetRemainEnemy() const override { return enemiesCount - enemyDeathCounter; }
    int GetEnemyInfo() const { return enemiesCount; }
    int GetTotalEnemy() const { return enemiesCount; }
    int GetCurrentLevel() const { return level; }
    GameStatu CurState() const { return curStatu; }
    void SetGameStatu(GameStatu statu) { curStatu = statu; }
    // What the combat code asks (MatchLink); InPlay is also the front end's (MissionState).
    bool IsZombieMission() const override { return isZombieMode; }
    bool InPlay() const override { return curStatu == GameStatu::INGAME; }
    float EnemyHealthAdd() const override { return enemyHealthAdd; }

    void SpawnEnemy();
    void OnFinish(bool success);
    void DelayTimeCallBack(float time, std::function<void()> action);

    // The level rules of this controller.
    static int EnemyTotal(int level, int startCount, int maxCount);
    static int WaveSize(int level, bool zombies);

    void SetBodies(std::unique_ptr<MatchBodies> bodies);
    MatchBodies& Bodies() const { return *bodies_; }
    double matchStartTime() const { return matchStartTime_; }
    bool finishSequenceDone() const { return finishDone_; }

protected:
    // The pieces the older variant (GameControllerCopy) does its own way. RegisterInstance sets
    // `instance` and attaches the controller to MatchLink and MissionState.
    virtual void RegisterInstance();
    virtual void SetUpLevel();
    virtual float HealthBonus() const { return enemyHealthAdd; }
    virtual bool SpawnsZombies() const { return isZombieMode; }
    virtual bool ResetsCrouchOnRespawn() const { return true; }
    virtual bool SendsPassLevelEvent() const { return true; }

private:
    engine::GameObject* PlayerObject() const;
    engine::Routine OnFinishStep(bool success);
    engine::Routine DelayRoutine(float time, std::function<void()> action);
    int PickSpawnPoint(int& threshold);
    void AudioSourcesMusicChanged();
    void TakeMapLists(bool spawnLists);
    void AdvanceLevel();

    std::unique_ptr<MatchBodies> bodies_;
    double matchStartTime_ = 0;
    bool finishDone_ = false;
    bool listening_ = false;
};
