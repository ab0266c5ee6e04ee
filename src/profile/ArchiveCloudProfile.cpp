/*
 * Forwards the games services' profile calls to GamePlayData, ArchiveData and the event bus,
 * keeping no state of its own.
 */
#include "profile/ArchiveCloudProfile.h"

#include "engine/storage/SettingsStore.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/ArchiveData.h"
#include "profile/GamePlayData.h"

std::string ArchiveCloudProfile::GetUploadString() {
    return GamePlayData::GetUploadString();
}

void ArchiveCloudProfile::DealCloudData(const std::string& text) {
    GamePlayData::DealCloudData(text);
}

void ArchiveCloudProfile::StoreSelfName(const std::string& name) {
    // The name and the version that carries it to the cloud change together.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    ArchiveData::GetInstance().SetSelfName(name);
    GamePlayData::AddLocalDataVersion();
    group.Commit();
}

// Unlike StoreSelfName, this does not raise the local data version.
void ArchiveCloudProfile::StoreSelfHeadIndex(int index) {
    ArchiveData::GetInstance().SetSelfHeadSpriteIndex(index);
}

// Neither store method calls this, so call it after storing if listeners are to read the new
// values.
void ArchiveCloudProfile::AnnounceSelfInfoChanged() {
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
}
