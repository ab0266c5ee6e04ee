/*
 * Reads the profile through ArchiveData's getters into plain numbers, either from the store in use
 * or from a second store opened on the same file. FromDisk reuses Take by swapping the current
 * store around the call, so both readings go through the same getters and can be compared field by
 * field.
 */
#include "tools/autoplay/ProfileSnapshot.h"

#include <memory>

#include "engine/storage/SettingsStore.h"
#include "profile/ArchiveData.h"

ProfileSnapshot ProfileSnapshot::Take(const std::string& mode, const std::string& map) {
    const ArchiveData& a = ArchiveData::GetInstance();
    ProfileSnapshot s;
    s.money = a.GetPlayerMoney();
    s.tickets = a.GetPlayerTickets();
    s.grenades = a.GetGrenadeNum();
    s.medkits = a.GetHealthNum();
    s.kills = a.GetKillNum();
    s.headShots = a.GetHeadshotNum();
    s.teamWins = a.GetTeamWins();
    if (mode == "team")
        s.modeLevel = a.GetMapLevel(ArchiveData::kTeamMode);
    else if (mode == "solo")
        s.modeLevel = a.GetMapLevel(ArchiveData::kSoloMode);
    else
        s.modeLevel = a.GetMapLevel(map);
    return s;
}

ProfileSnapshot ProfileSnapshot::FromDisk(const std::string& mode, const std::string& map,
                                          std::string& problem) {
    using engine::SettingsStore;
    SettingsStore& current = SettingsStore::Current();
    const std::unique_ptr<SettingsStore> disk = SettingsStore::OpenForReading(current.Path());
    // A refused store is never made current. The zeros returned look like an empty profile, so
    // callers must check problem, which is left untouched on success.
    if (!disk->RefusedReason().empty()) {
        problem =
            "the profile " + current.Path().string() + " could not be read back: " + disk->RefusedReason();
        return {};
    }
    // The profile's own getters, defaults included, over the disk's copy for this one read.
    SettingsStore::SetCurrent(disk.get());
    const ProfileSnapshot s = Take(mode, map);
    // The old store has to be back before disk is destroyed on return; s holds only integers and
    // needs neither store.
    SettingsStore::SetCurrent(&current);
    return s;
}

nlohmann::ordered_json ProfileSnapshot::ToJson() const {
    // The ordered type keeps the keys in the order they are added here.
    nlohmann::ordered_json j;
    j["money"] = money;
    j["tickets"] = tickets;
    j["grenades"] = grenades;
    j["medkits"] = medkits;
    j["kills"] = kills;
    j["headShots"] = headShots;
    j["teamWins"] = teamWins;
    j["modeLevel"] = modeLevel;
    return j;
}
