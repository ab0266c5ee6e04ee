#pragma once

#include <string>
#include <string_view>

#include "profile/CloudRecord.h"

// The cloud copy of the profile: the record text, the version rule that decides which side wins,
// and the local version counter "SavedDataVersion". Keeps no state of its own.
class GamePlayData {
public:
    static constexpr const char* savedDataVersion = "SavedDataVersion";
    static constexpr const char* weapon = "Weapon";
    static constexpr const char* character = "Character";
    static constexpr const char* money = "PlayerMoney";
    static constexpr const char* mapLevel = "PlayerMapLevel";
    static constexpr const char* normalMapLevel = "NormalMapLevel";
    static constexpr const char* headshotNum = "HeadshotNum";
    static constexpr const char* killNum = "KillNum";
    static constexpr const char* grenadeNum = "Grenade";
    static constexpr const char* healthNum = "Health";
    static constexpr const char* watchVideoTimes = "WatchVideoTimes";
    static constexpr const char* disPlayName = "DisplayName";
    static constexpr const char* headID = "HeadID";
    static constexpr const char* tickets = "Tickets";

    enum class CloudDataResult {
        UploadRequested,  // nothing in the cloud yet, or the device is newer
        Restored,         // the cloud was newer and replaced the profile
        Unchanged,        // same version on both sides
        Rejected,         // malformed record: logged, nothing changed
        NotSaved,         // the cloud was newer but its restore could not be written: nothing changed
    };

    // "SavedDataVersion" + 1 (it stops at the largest int rather than wrapping).
    static void AddLocalDataVersion();

    // The record for an upload: raises the local version by 1 first and carries the new value
    // (at least 1) as the record's version.
    static std::string GetUploadString();
    // The record of the current profile with the version the next upload would give it (local
    // version + 1, at least 1), changing nothing.
    static std::string PeekUploadString();
    static CloudRecord CurrentRecord(int version);

    // Applies a record read from the cloud. Empty text: asks the games services for an upload.
    // The whole record is checked first; a malformed one is logged and changes nothing. Then a
    // newer cloud version restores the profile (and the catalogue ownership, reloaded when the
    // managers exist) and sends "On_OnSelfInfoChanged", "On_Unlock_Num_Changed" and
    // "ON_MONEYNUM_CHANGED" with 0, in that order; an older one asks for an upload; an equal one
    // does nothing.
    static CloudDataResult DealCloudData(std::string_view text);

    // The restore step alone, whatever the versions: every member into the profile in one grouped
    // commit, the local version set to the record's, then the three events. False when the commit
    // failed: the profile (on disk and in memory) is as before and no event is sent. Read-only
    // stores keep the restore for this run and also return false.
    static bool Restore(const CloudRecord& record);
};
