#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One kill-feed entry: who killed whom and how, coloured by side. Taken from the HUD's free list
// for one kill, it shows for kShowSeconds and then hides and returns itself to the list.
class KillInfoTips : public engine::Component {
public:
    static constexpr float kShowSeconds = 5.f;
    // The picture shown for a kill type outside the table.
    static constexpr int kFallbackType = 1;

    engine::Color blueColor{0.35f, 0.65f, 1.f, 1.f};
    engine::Color redColor{1.f, 0.3f, 0.25f, 1.f};
    engine::Text* dieName = nullptr;
    engine::Text* killerName = nullptr;
    engine::Image* killTypeImg = nullptr;
    // Sprite names by KillType.
    std::vector<std::string> typeImgList;

    // Fields: blueColor, redColor, dieName, killerName, killTypeImg (object paths), typeImgList.
    void Configure(engine::ConfigReader& reader) override;

    // Fills and shows the entry for one kill (ids of the controller's records).
    void InitInfo(int dieId, int killId, int killType);
    // Rises with every entry shown: the feed stacks the newest on top.
    long long shownOrder() const { return shownOrder_; }

    // The player's own name mark, text of kYouKey in the current language.
    static constexpr const char* kYouKey = "hud.you";
    static std::string YouSuffix();
    // A combatant's name as the feed and scoreboard show it (the player's with the mark).
    static std::string DisplayName(int id, const std::string& name);
    // The picture index for a kill type.
    static int TypeImageIndex(int killType, int pictures);

private:
    engine::Tween closing_;
    long long shownOrder_ = 0;
};
