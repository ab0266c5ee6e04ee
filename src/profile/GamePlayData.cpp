/*
 * Moves the player's profile to and from the one-line cloud record and picks the winning side by
 * version number. For an upload, CurrentRecord gathers the values from ArchiveData and the
 * settings store, and the text is built from that. A downloaded text goes through DealCloudData,
 * which parses it before it compares versions and calls Restore only for a newer record. Restore
 * writes the profile, then has the managers reload, then tells the listeners.
 */
#include "profile/GamePlayData.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/CloudRecord.h"
#include "profile/WeaponManager.h"

namespace {

// INT_MAX + 1 would overflow a signed int, which is undefined, and Parse refuses a negative
// version.
int NextVersion(int version) {
    return version == INT_MAX ? INT_MAX : version + 1;
}

// With no games services manager the request is dropped silently, so UploadRequested means asked
// for, not done.
void RequestUpload() {
    if (GamesServicesManager::Instance) GamesServicesManager::Instance->SaveToCloud();
}

}  // namespace

void GamePlayData::AddLocalDataVersion() {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetLocalSavedVersion(NextVersion(archive.GetLocalSavedVersion()));
}

CloudRecord GamePlayData::CurrentRecord(int version) {
    ArchiveData& a = ArchiveData::GetInstance();
    engine::SettingsStore& store = engine::SettingsStore::Current();
    CloudRecord r;
    r.savedDataVersion = version;
    // Both ownership strings come from the store, not from the managers, so a change made in a
    // manager's records shows up here only after it was saved.
    r.weapon = store.GetString(WeaponManager::kOwnershipKey, "");
    r.character = store.GetString(CharacterManager::kOwnershipKey, "");
    r.playerMoney = a.GetPlayerMoney();
    r.teamMode = a.GetMapLevel(ArchiveData::kTeamMode);
    r.soloMode = a.GetMapLevel(ArchiveData::kSoloMode);
    std::vector<int> missions;
    // The position in the list is the mission map's index; Restore relies on the same order.
    for (int i = 0; i < ArchiveData::kMissionMapCount; ++i)
        missions.push_back(a.GetMapLevel(ArchiveData::NormalMapKey(i)));
    r.normalMapLevel = missions;
    r.headshotNum = a.GetHeadshotNum();
    r.killNum = a.GetKillNum();
    r.grenade = a.GetGrenadeNum();
    r.health = a.GetHealthNum();
    r.watchVideoTimes = a.GetRewardTimes();
    r.displayName = a.GetSelfName();
    r.headId = a.GetSelfHeadSpriteIndex();
    r.tickets = a.GetPlayerTickets();
    return r;
}

std::string GamePlayData::GetUploadString() {
    // Raise first, then read: with the old number in the record, the device would count as newer
    // than its own upload.
    AddLocalDataVersion();
    const int version = std::max(ArchiveData::GetInstance().GetLocalSavedVersion(), 1);
    return CurrentRecord(version).ToText();
}

std::string GamePlayData::PeekUploadString() {
    // Local version 7 gives 8, 0 gives 1, and a damaged -5 also gives 1.
    const int version = std::max(NextVersion(ArchiveData::GetInstance().GetLocalSavedVersion()), 1);
    return CurrentRecord(version).ToText();
}

GamePlayData::CloudDataResult GamePlayData::DealCloudData(std::string_view text) {
    const int local = ArchiveData::GetInstance().GetLocalSavedVersion();
    // Empty text must be caught here, because Parse throws on text that is not a JSON object.
    if (text.empty()) {
        RequestUpload();
        return CloudDataResult::UploadRequested;
    }
    CloudRecord record;
    try {
        record = CloudRecord::Parse(text);
    } catch (const CloudRecordError& e) {
        // Applying part of a record would mix two profiles and then upload the mix.
        engine::Log::Error("Cloud record refused, profile unchanged: {}", e.what());
        return CloudDataResult::Rejected;
    }
    // Local 4 against cloud 7 restores, local 7 against cloud 4 uploads, and 5 against 5 falls
    // through to Unchanged.
    if (local < record.savedDataVersion) {
        Restore(record);
        return CloudDataResult::Restored;
    }
    if (record.savedDataVersion < local) {
        RequestUpload();
        return CloudDataResult::UploadRequested;
    }
    return CloudDataResult::Unchanged;
}

void GamePlayData::Restore(const CloudRecord& r) {
    ArchiveData& a = ArchiveData::GetInstance();
    engine::SettingsStore& store = engine::SettingsStore::Current();
    // One profile replaces another: a crash half-way must not leave a mix of the two.
    engine::SettingsStore::Group group(store);
    store.SetString(WeaponManager::kOwnershipKey, r.weapon);
    store.SetString(CharacterManager::kOwnershipKey, r.character);
    a.SetPlayerMoney(r.playerMoney);
    // A record without tickets leaves the device's tickets as they are; the mission levels below
    // follow the same rule, and a short list touches only its first maps.
    if (r.tickets) a.SetPlayerTickets(*r.tickets);
    a.SetMapLevel(ArchiveData::kTeamMode, r.teamMode);
    a.SetMapLevel(ArchiveData::kSoloMode, r.soloMode);
    if (r.normalMapLevel)
        for (size_t i = 0; i < r.normalMapLevel->size(); ++i)
            a.SetMapLevel(ArchiveData::NormalMapKey(static_cast<int>(i)), (*r.normalMapLevel)[i]);
    a.SetHeadshotNum(r.headshotNum);
    a.SetKillNum(r.killNum);
    a.SetGrenadeNum(r.grenade);
    a.SetHealthNum(r.health);
    a.SetRewardTimes(r.watchVideoTimes);
    a.SetSelfHeadSpriteIndex(r.headId);
    a.SetSelfName(r.displayName);
    // Taking over the record's version makes both sides equal, so the same record read again ends
    // as Unchanged.
    a.SetLocalSavedVersion(r.savedDataVersion);
    group.Commit();
    // The managers still hold the old ownership. Without this reload, WeaponManager's next
    // Save2File would write it over the restored string.
    if (WeaponManager::Instance) WeaponManager::Instance->InitWeapon();
    if (CharacterManager::Instance) CharacterManager::Instance->InitCharacter();

    // Sent after the reload, so a listener that looks at the managers finds the restored records.
    EventManager& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    events.TriggerEvent(EventStringEnum::OnSelfInfoChanged);
    events.TriggerEvent(EventStringEnum::OnUnlockWeaponChanged);
    events.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 0);
}
