/*
 * Drives a deathmatch from set-up to results. Waking fixes the mode, the combatant count and each
 * side's share of the bot models; starting draws the models, places the player and schedules the
 * bots; deaths then move the counters that the per-frame check compares with the end conditions.
 * curStatu gates this flow: spawning, respawning and the end check need INGAME, and leaving it
 * keeps the end sequence from being started again. all_players is indexed by combatant id, so
 * records must be appended in id order, the player first.
 */
#include "match/GameController.h"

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
#include "engine/sdk/RatePrompt.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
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

REGISTER_COMPONENT(GameController);

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kAppName = "Skirmish";
// A bot name is drawn from the list above this roll (of 0..99), else made up.
constexpr int kListNameAbove = 50;
// The selected character above this index plays for the other half of the model lists.
constexpr int kLastFirstHalfCharacter = 2;
constexpr int kRatePromptEvery = 3;

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

}  // namespace

MatchHud* GameController::Hud() {
    // A miss is remembered through hudSearched_. A set hud_ whose hudComponent_ has gone empty
    // means the found HUD was destroyed, and only then is the scene searched again.
    if (!hudSearched_ || (hud_ && !hudComponent_)) {
        hudSearched_ = true;
        hud_ = engine::GameObject::FindObjectOfType<MatchHud>();
        // hud_ is a raw pointer and cannot tell that its object is gone; the reference to the same
        // object as a component can.
        hudComponent_ = dynamic_cast<engine::Component*>(hud_);
        if (!hudComponent_) hud_ = nullptr;
    }
    engine::Component* c = hudComponent_.Get();
    // An inactive HUD stays cached but is reported as null, so callers skip it until it is active
    // again.
    return c && c->gameObject().activeInHierarchy() ? hud_ : nullptr;
}

GameController::GameController() : bodies_(std::make_unique<SceneMatchBodies>()) {}

GameController::~GameController() {
    MatchLink::Detach(*this);
}

void GameController::Configure(engine::ConfigReader& reader) {
    reader.Field("botNameList", botNameList);
    reader.Field("teamNum", teamNum);
    reader.Field("soloNum", soloNum);
    reader.Field("totalGameTime", totalGameTime);
    reader.Field("enemyHealthAdd", enemyHealthAdd);
    reader.Reference("m_Player", m_Player);
    reader.Field("soloObjects", soloObjects);
    reader.Field("allTeamGoodList", allTeamGoodList);
    reader.Field("allTeamBadList", allTeamBadList);
    reader.Reference("teamSpawnPosition", teamSpawnPosition);
    reader.Reference("soloSpawnPosition", soloSpawnPosition);
    reader.Reference("rt_Finish", rt_Finish);
    engine::AudioClipLibrary::Field(reader, "ac_Start", ac_Start);
    reader.Reference("audioSource", audioSource);
    reader.Reference("bgMusicSource", bgMusicSource);
    // Ids are split at teamNum / 2, so an even count gives equal sides: 8 makes ids 0..3 and 4..7.
    if (teamNum < 2 || teamNum % 2 != 0) reader.Fail("teamNum", "must be an even number of at least 2");
    if (soloNum < 2) reader.Fail("soloNum", "must be at least 2");
    // GotRandomName draws an index below the list's size, and an empty list has none.
    if (botNameList.empty()) reader.Fail("botNameList", "must hold at least one name");
}

void GameController::Awake() {
    SetUpMatch();
}

void GameController::SetUpMatch() {
    instance.Set(this);
    MatchLink::Attach(*this);
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!m_Player)
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag(kPlayerTag))
            m_Player = tagged->GetComponent<FPSPlayer>();
    if (!rt_Finish) rt_Finish = MatchScene::ResultsPanel(gameObject().scene());
    // Must come before the lists are halved below. The spawn lists wait for StartMatch, since
    // MapInfo may not have filled its groups yet.
    TakeMapLists(false);

    IsTeamMode = GameConst::GetInstance().isTeamMode;
    GameConfig::currentPlayerCount = IsTeamMode ? teamNum : soloNum;
    spawnPosition = IsTeamMode ? teamSpawnPosition : soloSpawnPosition;
    // One slot per bot: the model of bot `id` sits at index id - 1, the player having none.
    nowObjects.assign(static_cast<size_t>(GameConfig::currentPlayerCount - 1), std::string());

    auto half = [](const std::vector<std::string>& list, bool first) {
        // Integer division leaves the odd entry in the second half: a list of 5 splits into 2 and
        // 3.
        const auto middle = list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2);
        return first ? std::vector<std::string>(list.begin(), middle)
                     : std::vector<std::string>(middle, list.end());
    };
    // Indexes up to 2 take allies from the first half of the good list and enemies from the second
    // half of the bad list; higher indexes swap the halves.
    if (ArchiveData::GetInstance().GetFirstCharacterIndex() > kLastFirstHalfCharacter) {
        teamBadList = half(allTeamBadList, true);
        teamGoodList = half(allTeamGoodList, false);
    } else {
        teamGoodList = half(allTeamGoodList, true);
        teamBadList = half(allTeamBadList, false);
    }
}

void GameController::TakeMapLists(bool spawnLists) {
    MapInfo* map = MapInfo::Current();
    if (!map) return;
    if (spawnLists) {
        if (teamSpawnPosition.empty()) teamSpawnPosition = map->teamSpawnPoints;
        if (soloSpawnPosition.empty()) soloSpawnPosition = map->soloSpawnPoints;
        return;
    }
    if (soloObjects.empty()) soloObjects = map->soloObjects;
    if (allTeamGoodList.empty()) allTeamGoodList = map->allTeamGoodList;
    if (allTeamBadList.empty()) allTeamBadList = map->allTeamBadList;
}

void GameController::OnEnable() {
    // Guards against registering twice when the component is enabled again; OnDisable resets the
    // flag.
    if (!listening_) {
        Bus().AddEventListener(EventStringEnum::OnMusicChanged, this,
                               &GameController::AudioSourcesMusicChanged);
        listening_ = true;
    }
    // The map's music starts with the scene: a stored "off" must hold from the first frame.
    if (AudioManager* audio = AudioManager::instance) audio->MusicVolume();
    AudioSourcesMusicChanged();
    Bus().TriggerEvent(EventStringEnum::OnSensitivityValueChanged,
                       ArchiveData::GetInstance().GetSensivityValue());
}

void GameController::OnDisable() {
    if (listening_) {
        Bus().RemoveEventListener(EventStringEnum::OnMusicChanged, this,
                                  &GameController::AudioSourcesMusicChanged);
        listening_ = false;
    }
}

void GameController::OnDestroy() {
    instance.Clear(this);
    MatchLink::Detach(*this);
}

void GameController::AudioSourcesMusicChanged() {
    if (!AudioManager::instance) return;
    if (engine::AudioSource* music = bgMusicSource.Get())
        music->mute = !AudioManager::instance->isMusicVolumeOn();
}

void GameController::Start() {
    StartMatch();
}

// Does nothing once the match has left NONE or when `count` leaves no bot. The model slots are
// resized with the count, so StartMatch draws for the new size: 10 combatants give 9 slots.
void GameController::SetCombatantCount(int count) {
    if (curStatu != GameStatu::NONE || count < 2) return;
    int& content = IsTeamMode ? teamNum : soloNum;
    // More bots than the content has models for wear the models again; the content's own count
    // still needs a model each.
    modelsRepeat_ = count > content;
    content = count;
    GameConfig::currentPlayerCount = count;
    nowObjects.assign(static_cast<size_t>(count - 1), std::string());
}

// The undrawn entries are kept in the first `remaining` places: the last of them is copied over
// the drawn one and the range shrinks. From {A, B, C} a roll of 1 takes B and leaves {A, C, C}
// with two remaining, so the next roll picks A or C. The caller's list is overwritten on the way.
// `from` must not be empty when `count` is above 0, which StartMatch checks first.
void GameController::DrawWithoutReplacement(std::vector<std::string>& from, std::vector<std::string>& into,
                                            size_t firstSlot, size_t count) {
    size_t remaining = from.size();
    for (size_t slot = firstSlot; slot < firstSlot + count; ++slot) {
        // A match made larger than its content draws the whole list again.
        if (remaining == 0) remaining = from.size();
        const int r = engine::Random::Range(0, static_cast<int>(remaining));
        into[slot] = from[static_cast<size_t>(r)];
        from[static_cast<size_t>(r)] = from[remaining - 1];
        --remaining;
    }
}

void GameController::StartMatch() {
    matchStartTime_ = engine::Time::timeAsDouble();
    finishDone_ = false;
    TakeMapLists(true);
    // Chosen again because the lists may still have been empty when SetUpMatch copied one of them.
    spawnPosition = IsTeamMode ? teamSpawnPosition : soloSpawnPosition;
    const std::string where = "scene '" + gameObject().scene().name() + "': GameController: ";
    // Each half needs a point of its own. With fewer than two, size / 2 is 0 and the player's draw
    // below would have an empty range.
    if (spawnPosition.size() < 2)
        throw engine::ContentError(where + (IsTeamMode ? "teamSpawnPosition" : "soloSpawnPosition") +
                                   " holds " + std::to_string(spawnPosition.size()) +
                                   " points: a deathmatch needs at least two, one per half");
    for (engine::Transform* point : spawnPosition)
        if (!point) throw engine::ContentError(where + "a spawn list holds an empty entry");

    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(false);
    if (AdServiceManager::instance) AdServiceManager::instance->HideBanner();

    // Bot models, drawn without replacement.
    const size_t slots = nowObjects.size();
    auto need = [&](const std::vector<std::string>& list, const char* name, size_t count) {
        // Without repeats every slot needs its own model; with them, one model is enough for any
        // number of slots.
        if (modelsRepeat_ ? list.empty() && count > 0 : list.size() < count)
            throw engine::ContentError(where + name + " holds " + std::to_string(list.size()) +
                                       " bot models, and this match draws " + std::to_string(count));
    };
    if (IsTeamMode) {
        // The player takes one place on side 1, so the allies get the smaller share: 8 combatants
        // have 7 slots, 3 for allies (ids 1..3) and 4 for enemies (ids 4..7).
        const size_t allies = slots / 2;
        need(teamGoodList, "the allies' half of allTeamGoodList", allies);
        need(teamBadList, "the enemies' half of allTeamBadList", slots - allies);
        DrawWithoutReplacement(teamGoodList, nowObjects, 0, allies);
        DrawWithoutReplacement(teamBadList, nowObjects, allies, slots - allies);
    } else {
        need(soloObjects, "soloObjects", slots);
        DrawWithoutReplacement(soloObjects, nowObjects, 0, slots);
    }

    // The player on side 1's half.
    const int half = static_cast<int>(spawnPosition.size()) / 2;
    // Also the starting point from which SpawnEnemy hands out places to the bots.
    randomPlayerPosition = engine::Random::Range(0, half);
    engine::Transform* playerPoint = spawnPosition[static_cast<size_t>(randomPlayerPosition)];
    if (engine::GameObject* player = PlayerObject()) {
        bodies_->MovePlayer(*player, playerPoint->GetPosition());
        const engine::Quaternion look = playerPoint->GetRotation();
        DelayTimeCallBack(kLookDelay, [this, look] {
            // The player is looked up again because the body may be gone by the time the delay
            // ends.
            if (engine::GameObject* p = PlayerObject()) bodies_->SetPlayerLook(*p, look);
        });
    } else {
        engine::Log::Error("GameController: the scene has no player (no m_Player, nothing tagged '{}')",
                           kPlayerTag);
    }

    // The player's record has to be at index 0 before any bot is appended, as ids are used as
    // indexes.
    all_players.clear();
    team1Kills = team2Kills = 0;
    PlayerData self;
    self.id = 0;
    self.name = ArchiveData::GetInstance().GetSelfName();
    all_players.push_back(std::move(self));

    const int level =
        ArchiveData::GetInstance().GetMapLevel(IsTeamMode ? ArchiveData::kTeamMode : ArchiveData::kSoloMode);
    // From level 6 on, this replaces the configured value instead of adding to it: level 6 gives
    // 2.5, level 10 gives 12.5, and level 45 reaches the cap of 100. Lower levels keep the
    // configured value.
    if (level >= kHighLevelStart) enemyHealthAdd = std::min((level - 5) * kHealthPerLevel, kMaxHealthAdd);

    timeLeft = totalGameTime;
    gameTimeTicket = 0;
    // Update starts the clock from here, so it is already running during the delay before the bots
    // appear. SpawnEnemy also checks this state.
    curStatu = GameStatu::INGAME;

    if (audioSource && ac_Start && AudioManager::instance && AudioManager::instance->isSoundVolumeOn())
        audioSource->PlayOneShot(ac_Start);

    DelayTimeCallBack(kBotSpawnDelay, [this] { SpawnEnemy(); });
}

engine::GameObject* GameController::CombatantBody(int id) const {
    if (id < 0) return nullptr;
    // The player's body comes from m_Player; characterObj is left unset in record 0.
    if (id == 0) {
        FPSPlayer* player = m_Player.Get();
        return player ? &player->gameObject() : nullptr;
    }
    if (static_cast<size_t>(id) >= all_players.size()) return nullptr;
    return all_players[static_cast<size_t>(id)].characterObj.Get();
}

std::string GameController::CombatantName(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= all_players.size()) return {};
    return all_players[static_cast<size_t>(id)].name;
}

int GameController::PlayerCount() const {
    return GameConfig::currentPlayerCount;
}

// Returns null when the body cannot be made, after logging it. Callers store that null, so the bot
// keeps its record and score but has no body. The model depends only on `id`, so a respawned bot
// looks the same as before.
engine::GameObject* GameController::CreateBot(int id, int spawnIndex) {
    engine::Transform* point = spawnPosition[static_cast<size_t>(spawnIndex)];
    const std::string& model = nowObjects[static_cast<size_t>(id - 1)];
    engine::GameObject* body = bodies_->CreateBody(model, point->GetPosition(), point->GetRotation());
    if (!body) {
        engine::Log::Error("GameController: bot {} could not be made from '{}'", id, model);
        return nullptr;
    }
    bodies_->AddBotHealth(*body, enemyHealthAdd);
    bodies_->SetShooterId(*body, id);
    body->name = std::to_string(id);
    return body;
}

void GameController::SpawnEnemy() {
    if (curStatu != GameStatu::INGAME) return;
    const int count = static_cast<int>(spawnPosition.size());
    const int half = count / 2;
    for (int i = 1; i < PlayerCount(); ++i) {
        // Each bot takes the point after the previous one's, wrapping inside its side's half. With
        // 8 points and the player on 2, bots 1..3 get 3, 0, 1; bot 4 steps to 2, is shifted into
        // the upper half as 6, and bots 5..7 get 7, 4, 5. With 8 combatants no point is used
        // twice.
        int p = randomPlayerPosition + 1;
        if (i < half) {
            if (p >= half) p -= half;
        } else {
            if (p < half)
                p += half;
            else if (p >= count)
                p -= half;
        }
        randomPlayerPosition = p;
        engine::GameObject* body = CreateBot(i, p);
        // Appended even when no body was made; a skipped record would shift every later id away
        // from its index.
        PlayerData record;
        record.id = i;
        record.name = GotRandomName();
        record.characterObj = body;
        // The model slot, one below the id; RespawnEnemy adds the 1 back.
        record.characterId = i - 1;
        all_players.push_back(std::move(record));
    }
}

std::string GameController::GotRandomName() {
    const int r = engine::Random::Range(0, 100);
    // Rolls 51..99 take a listed name, 49 in 100. The others join two numbers of two digits, so 42
    // and 71 give "Player4271". Nothing prevents two bots from getting the same name.
    if (r > kListNameAbove)
        return botNameList[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(botNameList.size())))];
    const int a = engine::Random::Range(10, 100);
    const int b = engine::Random::Range(10, 100);
    return "Player" + std::to_string(a) + std::to_string(b);
}

int GameController::HighestKills() const {
    int best = 0;
    for (const PlayerData& p : all_players) best = std::max(best, p.kills);
    return best;
}

bool GameController::IsMaxKiller() const {
    // A tie for the highest count still makes the player a top killer, which decides a solo match
    // in the player's favour.
    return !all_players.empty() && all_players[0].kills >= HighestKills();
}

void GameController::OnEnemyDeath(int DierId, int killerId, int killType) {
    if (killerId == -1) return;
    // Until SpawnEnemy has run there is only the player's record, so the check uses the records
    // present and not PlayerCount().
    const int players = static_cast<int>(all_players.size());
    if (DierId < 0 || DierId >= players || killerId < 0 || killerId >= players) {
        engine::Log::Warn("GameController: death of {} by {} names no combatant of this match; not counted",
                          DierId, killerId);
        return;
    }
    if (IsTeamMode) {
        // The victim's side decides who scores, not the killer's: with 8 combatants the death of
        // id 5 counts for team 1 and that of id 2 for team 2.
        if (DierId >= PlayerCount() / 2)
            ++team1Kills;
        else
            ++team2Kills;
    }
    ++all_players[static_cast<size_t>(DierId)].deaths;
    ++all_players[static_cast<size_t>(killerId)].kills;
    // In a solo match the two totals are the player's own kills and the best count of anyone, the
    // player included. They are derived after the kill is added, so they are current for the HUD
    // and the winning-kill test below.
    if (!IsTeamMode) {
        team1Kills = all_players[0].kills;
        team2Kills = HighestKills();
    }
    if (MatchHud* hud = Hud()) hud->ShowKillerInfo(DierId, killerId, killType);
    if (killerId == 0 && SlowDownTimesForWin())
        if (engine::GameObject* player = PlayerObject())
            bodies_->StartPlayerBulletTime(*player, kWinningKillBulletTime);
    // Only bots are scheduled here; the player comes back through RespawnPlayer.
    if (DierId != 0) DelayTimeCallBack(kBotRespawnDelay, DierId, [this](int id) { RespawnEnemy(id); });
}

void GameController::RespawnEnemy(int id) {
    // The match may have ended during the respawn delay, so the state is checked when the call
    // arrives, not when it is scheduled.
    if (curStatu != GameStatu::INGAME) return;
    if (id <= 0 || id >= static_cast<int>(all_players.size())) return;
    const int count = static_cast<int>(spawnPosition.size());
    const int half = count / 2;
    // The upper range runs to `count`, so with an odd number of points the extra one belongs to
    // the second half: 7 points give 0..2 and 3..6.
    const int index = id < half ? engine::Random::Range(0, half) : engine::Random::Range(half, count);
    PlayerData& record = all_players[static_cast<size_t>(id)];
    // Only the body is replaced; name, kills and deaths stay in the record.
    record.characterObj = CreateBot(record.characterId + 1, index);
}

// Works in two steps: the body is moved at once, and after kLookDelay it is turned, activated,
// made a target again and put in god mode. The protection ends kGodModeSeconds after that second
// step.
void GameController::RespawnPlayer() {
    if (curStatu != GameStatu::INGAME) return;
    engine::GameObject* player = PlayerObject();
    if (!player) return;
    const int r = engine::Random::Range(0, static_cast<int>(spawnPosition.size()) / 2);
    engine::Transform* point = spawnPosition[static_cast<size_t>(r)];
    bodies_->MovePlayer(*player, point->GetPosition());
    const engine::Quaternion look = point->GetRotation();
    DelayTimeCallBack(kLookDelay, [this, look] {
        engine::GameObject* p = PlayerObject();
        if (!p) return;
        bodies_->SetPlayerLook(*p, look);
        p->SetActive(true);
        bodies_->RegisterPlayerAsTarget(*p);
        bodies_->SetPlayerGodMode(*p, true);
        if (auto* controls = engine::GameObject::FindObjectOfType<MatchCrouchControl>())
            controls->ResetCrouch();
        if (MatchHud* hud = Hud()) hud->ShowAddGodManEffect();
        DelayTimeCallBack(kGodModeSeconds, [this] { ClosePlayerGodMode(); });
    });
}

void GameController::ClosePlayerGodMode() {
    if (engine::GameObject* player = PlayerObject()) bodies_->SetPlayerGodMode(*player, false);
}

bool GameController::SlowDownTimesForWin() const {
    // In a solo match team1Kills holds the player's own kills. Update leaves INGAME once it sees
    // the winning count, so this is true only from the winning kill until that check.
    return curStatu == GameStatu::INGAME && !IsTeamMode && team1Kills >= GameConfig::soloKillWins;
}

void GameController::Update() {
    if (curStatu != GameStatu::INGAME) return;
    // Kills alone end a solo match. The clock below counts down there too, but reaching 0 ends
    // only a team match.
    if (!IsTeamMode && HighestKills() >= GameConfig::soloKillWins) {
        if (IsMaxKiller()) {
            curStatu = GameStatu::SUCCESS;
            OnFinish(true);
        } else {
            OnFinish(false);
            curStatu = GameStatu::FAILD;
        }
        return;
    }
    if (timeLeft > 0) {
        gameTimeTicket += engine::Time::deltaTime();
        if (gameTimeTicket >= 1) {
            // Subtracting 1 instead of resetting keeps the surplus: 0.9 plus a 0.2 frame makes
            // 1.1, takes one second off and carries about 0.1 over, so the clock does not drift.
            gameTimeTicket -= 1;
            --timeLeft;
        }
    }
    if (timeLeft <= 0 && IsTeamMode) {
        // Equal team scores count as a win for the player's side.
        if (team1Kills < team2Kills) {
            curStatu = GameStatu::FAILD;
            OnFinish(false);
        } else {
            curStatu = GameStatu::SUCCESS;
            OnFinish(true);
        }
    }
}

// Leaves curStatu alone. The caller has to move it out of INGAME, or Update would start another
// end sequence on the next frame.
void GameController::OnFinish(bool success) {
    StartRoutine(OnFinishStep(success));
}

engine::Routine GameController::OnFinishStep(bool success) {
    co_await engine::WaitSeconds(kFinishFirstWait);
    if (engine::GameObject* player = PlayerObject()) player->SetActive(false);
    // Ends any slow motion still in force. The waits run in game time, so a scale below 1 would
    // stretch the one that follows.
    if (engine::Time::fixedDeltaTime() < kMinimumFixedStep)
        engine::Time::SetFixedDeltaTime(kMinimumFixedStep);
    if (engine::Time::timeScale() < 1) engine::Time::SetTimeScale(1);
    if (MatchHud* hud = Hud()) hud->ShowGameEndEffect(success);
    co_await engine::WaitSeconds(kFinishSecondWait);
    // Fetched again after the wait, since the HUD may have been destroyed or hidden meanwhile.
    if (MatchHud* hud = Hud()) hud->CloseEndGameEffect();
    if (engine::GameObject* panel = rt_Finish.Get()) {
        panel->SetActive(true);
        if (auto* finish = panel->GetComponent<MatchFinishPanel>()) finish->SetGameEndValue(success);
    }
    // Counted before the prompt rule, which tests the updated number.
    CountFinishedMatch();
    RateUsDeal(*this, kRatePromptDelay);
    finishDone_ = true;
}

void GameController::CountFinishedMatch() {
    if (!LoadingOnces::Instance) return;
    ++LoadingOnces::Instance->alreadyPlayTimes;
    ++LoadingOnces::Instance->playTimes;
}

void GameController::RateUsDeal(engine::Component& owner, float delay) {
    LoadingOnces* once = LoadingOnces::Instance;
    // Passes when the count is a multiple of 3, so after matches 3, 6, 9. A count of 0 would pass
    // too, which is why CountFinishedMatch goes first.
    if (!once || once->playTimes % kRatePromptEvery != 0) return;
    if (ArchiveData::GetInstance().GetIsRateUsFiveStars() == 1 || once->isRatedUsBad) return;
    owner.Invoke(delay, [] {
        engine::RatePrompt::Instance().Show(kAppName, [](const engine::RatePrompt::Answer& answer) {
            // Set for whichever answer arrives here, so the check above stops later prompts even
            // if the player chose not to rate. SentMail additionally marks the rating as bad.
            ArchiveData::GetInstance().SetIsRateUsFiveStars(1);
            if (answer.choice == engine::RatePrompt::Choice::SentMail && LoadingOnces::Instance)
                LoadingOnces::Instance->isRatedUsBad = true;
        });
    });
}

void GameController::DelayTimeCallBack(float time, std::function<void()> action) {
    StartRoutine(DelayRoutine(time, std::move(action)));
}

void GameController::DelayTimeCallBack(float time, int id, std::function<void(int)> action) {
    StartRoutine(DelayRoutine(time, [id, action = std::move(action)] { action(id); }));
}

// `action` is taken by value so that the coroutine keeps its own copy across the wait; a reference
// could dangle once the caller has returned.
engine::Routine GameController::DelayRoutine(float time, std::function<void()> action) {
    co_await engine::WaitSeconds(time);
    action();
}

// Rebuilds `view` with copies of the records whose id is in firstId..endId - 1. all_players is in
// id order and the sort is stable, so kills of 3, 5, 3 for ids 0, 1, 2 come out as ids 1, 0, 2.
void GameController::FillView(std::vector<PlayerData>& view, int firstId, int endId) {
    view.clear();
    for (const PlayerData& p : all_players)
        if (p.id >= firstId && p.id < endId) view.push_back(p);
    std::stable_sort(view.begin(), view.end(),
                     [](const PlayerData& a, const PlayerData& b) { return a.kills > b.kills; });
}

const std::vector<PlayerData>& GameController::GetTeam1Info() {
    // The returned reference is to a member that the next call refills, so a caller that needs an
    // older standing must copy it.
    FillView(team1Info, 0, PlayerCount() / 2);
    return team1Info;
}

const std::vector<PlayerData>& GameController::GetTeam2Info() {
    FillView(team2Info, PlayerCount() / 2, PlayerCount());
    return team2Info;
}

const std::vector<PlayerData>& GameController::GetSoloInfo() {
    FillView(soloInfo, 0, PlayerCount());
    return soloInfo;
}

void GameController::SetBodies(std::unique_ptr<MatchBodies> bodies) {
    // Null is ignored, which keeps bodies_ set from construction on; the rest of the class
    // dereferences it without checking.
    if (bodies) bodies_ = std::move(bodies);
}

engine::GameObject* GameController::PlayerObject() const {
    FPSPlayer* player = m_Player.Get();
    return player ? &player->gameObject() : nullptr;
}
