#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "platform_services/HighlyPromotionGameInfo.h"

// The cross-promotion list: reads the promotion configuration (a JSON text shipped with the game)
// when it starts and hands entries to the panel, the promotion icon and the more-games page. The
// list does not change afterwards. Entries whose icon is not among the images of
// "HighlyPromotionIcon/" are skipped, and the game's own package is never promoted.
class PromotionGameManager : public engine::Component {
public:
    static inline engine::InstanceSlot<PromotionGameManager> instance;
    static constexpr const char* kIconFolder = "HighlyPromotionIcon";

    // The configuration shipped with the game (relative to the assets) and this game's own store
    // package id.
    std::string configuration = "content/PromotionConfig.json";
    std::string ownPackageId = "com.skirmish.fps";
    int showInterval = 4;
    // Set by the run's services: IsStartRecommented > 0 of the configuration, and the
    // "ON_Promotion_Ads_On" notice with whether the icon has an entry.
    std::function<void(bool)> onStartRecommented;
    std::function<void(bool)> onPromotionAdsOn;

    int adsIconIndex = 0;
    std::vector<HighlyPromotionGameInfo> list;
    std::optional<HighlyPromotionGameInfo> ami;

    // Fields: configuration, ownPackageId.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    // Reads `configuration` once.
    void Start() override;
    void OnDestroy() override;

    // Reads a configuration text. A text that is not a promotion configuration is logged and
    // leaves the list empty.
    void DealHighlyPromotionMessages(const std::string& message);
    const std::vector<HighlyPromotionGameInfo>& HighlyPromotionGameInfoList() const {
        return _highlyPromotionGameList;
    }
    std::vector<HighlyPromotionGameInfo> GetMoreGameIconListWithOutSelf() const;
    // The next entry for the promotion icon, in list order and wrapping round; none when the list
    // is empty. Announces through onPromotionAdsOn either way.
    std::optional<HighlyPromotionGameInfo> GetIconAdsMessageItem();
    // A weighted pick: entry k with chance weight(k) / total; the position in the list.
    int PickByWeight() const;

private:
    std::vector<std::string> _highlyLocalTexture2d;
    std::vector<HighlyPromotionGameInfo> _highlyPromotionGameList;
    bool read_ = false;
};
