/*
 * Drives a mission from scene load to the results panel. Awake and Start gather the content, the
 * level and the counters, then a delayed call makes the first wave. After that the deaths drive
 * the spawning: OnEnemyDeath refills the wave through SpawnEnemy, while Update compares the same
 * counters and decides between win and loss. The ending is a timed routine that shows the result
 * and, on a win, raises the level for the next mission.
 */
#include "match/GameControllerNormalMode.h"

#include <algorithm>
#include <utility>

#include "combat/FPSPlayer.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "frontend/services/AnalyticsLogger.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "match/GameController.h"
#include "match/MapInfo.h"
#include "match/MatchBodies.h"
#include "match/MatchCrouchControl.h"
#include "match/MatchFinishPanel.h"
#include "match/MatchHud.h"
#include "match/MatchScene.h"
#include "match/SceneMatchBodies.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"

REGISTER_COMPONENT(GameControllerNormalMode);

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr int kSoldierFirstBigWaveLevel = 4;
constexpr int kZombieFirstBigWaveLevel = 2;
constexpr float kHealthPerLevel = 5.f;

MatchHud* FindHud() {
    return engine::GameObject::FindObjectOfType<MatchHud>();
}

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

}  // namespace

// bodies_ is filled here and SetBodies ignores null, so the other methods and Bodies() use it
// without a check.
GameControllerNormalMode::GameControllerNormalMode() : bodies_(std::make_unique<SceneMatchBodies>()) {}

GameControllerNormalMode::~GameControllerNormalMode() {
    // Repeats what OnDestroy does, because an override may not call the base version:
    // GameControllerCopy's clears only its own slot.
    MatchLink::Detach(*this);
    MissionState::Detach(*this);
}

void GameControllerNormalMode::Configure(engine::ConfigReader& reader) {
    reader.Field("isZombieMode", isZombieMode);
    reader.Reference("m_Player", m_Player);
    reader.Field("enemiesObjects", enemiesObjects);
    reader.Reference("enemiesSpwanPosition", enemiesSpwanPosition);
    reader.Reference("playerSpawnPosition", playerSpawnPosition);
    reader.Reference("rt_Finish", rt_Finish);
    engine::AudioClipLibrary::Field(reader, "ac_Start", ac_Start);
    reader.Reference("audioSource", audioSource);
    reader.Reference("bgMusicSource", bgMusicSource);
}

void GameControllerNormalMode::Awake() {
    // Virtual, so GameControllerCopy fills its own slot here and stays out of both links.
    RegisterInstance();
    if (!m_Player)
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag(kPlayerTag))
            m_Player = tagged->GetComponent<FPSPlayer>();
    if (!rt_Finish) rt_Finish = MatchScene::ResultsPanel(gameObject().scene());
    TakeMapLists(false);
}

void GameControllerNormalMode::RegisterInstance() {
    instance.Set(this);
    MatchLink::Attach(*this);
    MissionState::Attach(*this);
}

void GameControllerNormalMode::OnDestroy() {
    instance.Clear(this);
    MatchLink::Detach(*this);
    MissionState::Detach(*this);
}

// Called twice. Awake passes false for the models and the mode; Start passes true for the spawn
// lists, because a map that names a group object expands it into points only when it wakes, which
// may be after this controller. Lists already set in the scene win over the map's.
void GameControllerNormalMode::TakeMapLists(bool spawnLists) {
    MapInfo* map = MapInfo::Current();
    if (!map) return;
    if (spawnLists) {
        if (enemiesSpwanPosition.empty()) enemiesSpwanPosition = map->enemySpawnPoints;
        if (playerSpawnPosition.empty()) playerSpawnPosition = map->playerSpawnPoints;
        return;
    }
    if (enemiesObjects.empty()) enemiesObjects = map->enemiesObjects;
    // The map can switch zombie mode on but cannot switch it off.
    isZombieMode = isZombieMode || map->isZombieMode;
}

void GameControllerNormalMode::OnEnable() {
    // The flag pairs each registration with one removal, so enabling twice does not add the
    // listener twice.
    if (!listening_) {
        Bus().AddEventListener(EventStringEnum::OnMusicChanged, this,
                               &GameControllerNormalMode::AudioSourcesMusicChanged);
        listening_ = true;
    }
    // The map's music starts with the scene: a stored "off" must hold from the first frame.
    if (AudioManager* audio = AudioManager::instance) audio->MusicVolume();
    AudioSourcesMusicChanged();
    // Sends out the stored sensitivity once, so listeners begin with it rather than waiting for a
    // change.
    Bus().TriggerEvent(EventStringEnum::OnSensitivityValueChanged,
                       ArchiveData::GetInstance().GetSensivityValue());
}

void GameControllerNormalMode::OnDisable() {
    if (listening_) {
        Bus().RemoveEventListener(EventStringEnum::OnMusicChanged, this,
                                  &GameControllerNormalMode::AudioSourcesMusicChanged);
        listening_ = false;
    }
}

void GameControllerNormalMode::AudioSourcesMusicChanged() {
    // Without the audio service there is no setting to follow, and the source keeps its mute
    // state.
    if (!AudioManager::instance) return;
    if (engine::AudioSource* music = bgMusicSource.Get())
        music->mute = !AudioManager::instance->isMusicVolumeOn();
}

// With start 6 and maximum 26, level 3 gives 6 + 1 = 7, level 10 gives 11 and level 40 gives 26.
// The maximum also caps the fixed totals of levels 0 and 1.
int GameControllerNormalMode::EnemyTotal(int level, int startCount, int maxCount) {
    int total;
    if (level == 0)
        total = 4;
    else if (level == 1)
        total = 5;
    else if (level == 2)
        total = startCount;
    else
        total = startCount + level / 2;
    return std::min(total, maxCount);
}

// Integer division makes waves grow by one every ten levels: soldiers get 3 at level 4 and 4 at
// level 10, zombies 4 at level 2 and 5 at level 10.
int GameControllerNormalMode::WaveSize(int level, bool zombies) {
    if (zombies) return level < kZombieFirstBigWaveLevel ? level + 2 : level / 10 + 4;
    return level < kSoldierFirstBigWaveLevel ? 2 : level / 10 + 3;
}

void GameControllerNormalMode::SetUpLevel() {
    const GameConst& rules = GameConst::GetInstance();
    enemiesCount = EnemyTotal(level, rules.enemyStartCount, rules.enemyMaxCount);
    enemyHealthAdd = level * kHealthPerLevel;
    // This is a ceiling on enemies alive at once, not a batch size: SpawnEnemy tops the wave up to
    // it.
    eachPerEnemy = WaveSize(level, isZombieMode);
}

void GameControllerNormalMode::Start() {
    matchStartTime_ = engine::Time::timeAsDouble();
    finishDone_ = false;
    TakeMapLists(true);
    const std::string where = "scene '" + gameObject().scene().name() + "': " + "mission controller: ";
    if (enemiesSpwanPosition.empty()) throw engine::ContentError(where + "enemiesSpwanPosition is empty");
    if (playerSpawnPosition.empty()) throw engine::ContentError(where + "playerSpawnPosition is empty");
    // Spawning and player placement dereference these points unchecked, so a null entry has to
    // stop the match here, where the error can name the scene.
    for (const auto* list : {&enemiesSpwanPosition, &playerSpawnPosition})
        for (engine::Transform* point : *list)
            if (!point) throw engine::ContentError(where + "a spawn list holds an empty entry");

    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(false);
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (enemiesObjects.empty()) engine::Log::Error("{}", kNoEnemyModels);

    engine::Transform* playerPoint = playerSpawnPosition[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(playerSpawnPosition.size())))];
    if (engine::GameObject* player = PlayerObject())
        bodies_->MovePlayer(*player, playerPoint->GetPosition());
    else
        engine::Log::Error("mission controller: the scene has no player (no m_Player, nothing tagged '{}')",
                           kPlayerTag);

    // One tally per spawn point, so this must come after the lists are filled; PickSpawnPoint
    // indexes both with the same number.
    unusedT.assign(enemiesSpwanPosition.size(), 0);
    enemyDeathCounter = enemyGenerated = 0;
    alreadySpawnEnemyCount = livePeople = 0;

    // SetUpLevel computes from this field, so it has to be set first.
    level = GameConst::GetInstance().currentNormalMapLevel;
    SetUpLevel();

    curStatu = GameStatu::INGAME;
    if (audioSource && ac_Start && AudioManager::instance && AudioManager::instance->isSoundVolumeOn())
        audioSource->PlayOneShot(ac_Start);

    DelayTimeCallBack(kFirstSpawnDelay, [this] { SpawnEnemy(); });
}

// Walks the points in a circle from a random start and returns the first whose tally is below the
// threshold. A full lap without a hit raises the threshold by one, and the caller keeps that value
// for the rest of its wave. With tallies 1, 1, 0, threshold 1 and start 0, it passes two points
// and returns 2; with 1, 1, 1 it makes one lap, raises the threshold to 2 and returns the start.
// The list must not be empty, since the count is a divisor. Gives -1 when the steps run out.
int GameControllerNormalMode::PickSpawnPoint(int& threshold) {
    const int count = static_cast<int>(enemiesSpwanPosition.size());
    int index = engine::Random::Range(0, count);
    int passed = 0;
    for (int step = 0; step < kMaxSpawnSteps; ++step) {
        if (unusedT[static_cast<size_t>(index)] < threshold) return index;
        index = (index + 1) % count;
        if (++passed >= count) {
            ++threshold;
            passed = 0;
        }
    }
    return -1;
}

void GameControllerNormalMode::SpawnEnemy() {
    // The smaller of what the mission still owes and the free places in the wave. With 8 enemies
    // in all, 6 already spawned, a wave of 3 and 2 alive, this is min(2, 1) = 1.
    const int n = std::min(enemiesCount - alreadySpawnEnemyCount, eachPerEnemy - livePeople);
    if (n <= 0) return;
    int threshold = 1;
    for (int k = 0; k < n; ++k) {
        const int index = enemiesSpwanPosition.empty() ? -1 : PickSpawnPoint(threshold);
        if (index < 0) {
            engine::Log::Error("mission controller: no spawn point found for an enemy");
            continue;
        }
        engine::Transform* point = enemiesSpwanPosition[static_cast<size_t>(index)];
        if (!enemiesObjects.empty()) {
            const std::string& model = enemiesObjects[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(enemiesObjects.size())))];
            if (engine::GameObject* body =
                    bodies_->CreateBody(model, point->GetPosition(), point->GetRotation())) {
                // The virtual calls choose the health component and its bonus, so a variant
                // changes the enemies without its own spawn loop.
                if (SpawnsZombies()) {
                    bodies_->AddZombieHealth(*body, HealthBonus());
                    // Waypoints are optional: a point without the child, or with an empty one,
                    // gives the zombie none.
                    if (engine::Transform* group = point->Find(MapInfo::kWaypointGroup);
                        group && group->ChildCount() > 0)
                        bodies_->GiveWaypoints(*body, *group);
                } else {
                    bodies_->AddBotHealth(*body, HealthBonus());
                }
            } else {
                engine::Log::Error("mission controller: an enemy could not be made from '{}'", model);
            }
        }
        ++enemyGenerated;
        ++unusedT[static_cast<size_t>(index)];
    }
    alreadySpawnEnemyCount += n;
    livePeople += n;
}

// Counts the death before testing for a free place; the other way round the place just freed would
// be missed. The replacement is made within this call, so a wave stays full until the total is
// used up.
void GameControllerNormalMode::OnEnemyDeath() {
    ++enemyDeathCounter;
    --livePeople;
    if (livePeople < eachPerEnemy && alreadySpawnEnemyCount < enemiesCount) SpawnEnemy();
}

void GameControllerNormalMode::Update() {
    // Leaving INGAME is what keeps OnFinish from being started again on later updates.
    if (curStatu != GameStatu::INGAME) return;
    // Before the first wave both counters are 0 and the first test already holds; the second keeps
    // the mission from being won until the full total has been generated. The win is tested before
    // the loss, so it prevails when both fall in the same update.
    if (enemyDeathCounter >= enemyGenerated && enemyGenerated >= enemiesCount) {
        engine::Log::Info("Success!");
        curStatu = GameStatu::SUCCESS;
        OnFinish(true);
        return;
    }
    engine::GameObject* player = PlayerObject();
    if (player && bodies_->PlayerDiedForGood(*player)) {
        OnFinish(false);
        curStatu = GameStatu::FAILD;
    }
}

// Leaves the state and counters alone, so the mission goes on with the enemies still alive.
void GameControllerNormalMode::RespawnPlayer() {
    engine::GameObject* player = PlayerObject();
    if (!player) return;
    player->SetActive(true);
    bodies_->RegisterPlayerAsTarget(*player);
    if (ResetsCrouchOnRespawn())
        if (auto* controls = engine::GameObject::FindObjectOfType<MatchCrouchControl>())
            controls->ResetCrouch();
}

void GameControllerNormalMode::OnFinish(bool success) {
    StartRoutine(OnFinishStep(success));
}

// Time settings are restored between the two waits, so the second runs at normal speed. Scene
// objects are looked up again after each wait instead of being held across it, as they may be gone
// by then.
engine::Routine GameControllerNormalMode::OnFinishStep(bool success) {
    co_await engine::WaitSeconds(kFinishFirstWait);
    // Only raises a step that was made smaller; a larger one is kept.
    if (engine::Time::fixedDeltaTime() < GameController::kMinimumFixedStep)
        engine::Time::SetFixedDeltaTime(GameController::kMinimumFixedStep);
    if (engine::Time::timeScale() < 1) engine::Time::SetTimeScale(1);
    // The player stays in the scene here: a slow motion still running would slow the results.
    if (FPSPlayer* player = m_Player.Get()) player->EndBulletTime();
    if (MatchHud* hud = FindHud()) hud->ShowGameEndEffect(success);
    co_await engine::WaitSeconds(kFinishSecondWait);
    if (MatchHud* hud = FindHud()) hud->CloseEndGameEffect();
    if (engine::GameObject* panel = rt_Finish.Get()) {
        panel->SetActive(true);
        if (auto* finish = panel->GetComponent<MatchFinishPanel>()) finish->SetGameEndValue(success);
    }
    GameConst& rules = GameConst::GetInstance();
    // Must come before AdvanceLevel, which overwrites currentNormalMapLevel: later, a win would be
    // recorded under the next level.
    AnalyticsLogger::LogLevelRecorded(rules.currentMapName, rules.currentNormalMapLevel);
    if (success) AdvanceLevel();
    GameController::CountFinishedMatch();
    GameController::RateUsDeal(*this, kRatePromptDelay);
    finishDone_ = true;
}

void GameControllerNormalMode::AdvanceLevel() {
    GameConst& rules = GameConst::GetInstance();
    ArchiveData& archive = ArchiveData::GetInstance();
    // Winning the last level keeps the player on it.
    const int next = std::min(level + 1, GameConfig::eachMapLevelCount);
    rules.currentNormalMapLevel = next;
    // The stored level only goes up: winning level 3 with 7 stored leaves 7.
    if (archive.GetMapLevel(rules.currentMapName) < next) archive.SetMapLevel(rules.currentMapName, next);
    // The first win at level 5 or above qualifies, since 5 + 1 is above 5. The stored flag then
    // holds the event back on later wins.
    if (SendsPassLevelEvent() && level + 1 > kPassLevelAbove &&
        archive.GetLocalArchiveData(kPassLevelFlag, 0) == 0) {
        AnalyticsLogger::LogEvent(kPassLevelEvent);
        archive.SetLocalArchiveData(kPassLevelFlag, 1);
    }
}

void GameControllerNormalMode::DelayTimeCallBack(float time, std::function<void()> action) {
    StartRoutine(DelayRoutine(time, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller has returned during the wait.
engine::Routine GameControllerNormalMode::DelayRoutine(float time, std::function<void()> action) {
    co_await engine::WaitSeconds(time);
    action();
}

void GameControllerNormalMode::SetBodies(std::unique_ptr<MatchBodies> bodies) {
    if (bodies) bodies_ = std::move(bodies);
}

// Resolves the reference on each call instead of caching the object; callers must handle null.
engine::GameObject* GameControllerNormalMode::PlayerObject() const {
    FPSPlayer* player = m_Player.Get();
    return player ? &player->gameObject() : nullptr;
}
