#pragma once

#include "platform_services/CloudProfile.h"

// The profile as the games services see it: the cloud record of GamePlayData, the name and the
// head icon of ArchiveData, and the bus for "On_OnSelfInfoChanged".
class ArchiveCloudProfile : public CloudProfile {
public:
    std::string GetUploadString() override;
    void DealCloudData(const std::string& text) override;
    void StoreSelfName(const std::string& name) override;
    void StoreSelfHeadIndex(int index) override;
    void AnnounceSelfInfoChanged() override;
};
