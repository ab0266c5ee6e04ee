#pragma once

#include <string>

// What the games-services facade needs of the profile, which it may not include: the profile
// side installs one (GamesServicesManager::SetProfile) when the run's services are made.
class CloudProfile {
public:
    virtual ~CloudProfile() = default;

    // The profile record for an upload (raises the local version first).
    virtual std::string GetUploadString() = 0;
    // Applies a record read from the cloud; may ask for an upload.
    virtual void DealCloudData(const std::string& text) = 0;
    // Stores the display name and raises the local version.
    virtual void StoreSelfName(const std::string& name) = 0;
    virtual void StoreSelfHeadIndex(int index) = 0;
    // "On_OnSelfInfoChanged" on the event bus.
    virtual void AnnounceSelfInfoChanged() = 0;
};
