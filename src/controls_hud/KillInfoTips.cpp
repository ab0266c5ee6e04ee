/*
 * Fills one kill-feed entry, shows it, and sends it back to the HUD's list when its time is up.
 * InitInfo takes names and colours from the running deathmatch, makes sure the picture's sprite
 * exists, then activates the object and starts the closing delay. Outside a deathmatch the names
 * and colours stay as they were, but the entry is still shown.
 */
#include "controls_hud/KillInfoTips.h"

#include "controls_hud/HudSprites.h"
#include "controls_hud/SimpleHUD.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/MatchView.h"

REGISTER_COMPONENT(KillInfoTips);

void KillInfoTips::Configure(engine::ConfigReader& r) {
    r.Field("blueColor", blueColor);
    r.Field("redColor", redColor);
    r.Reference("dieName", dieName);
    r.Reference("killerName", killerName);
    r.Reference("killTypeImg", killTypeImg);
    r.Field("typeImgList", typeImgList);
}

std::string KillInfoTips::YouSuffix() {
    return engine::Localization::Instance().Text(kYouKey);
}

std::string KillInfoTips::DisplayName(int id, const std::string& name) {
    return id == 0 ? name + YouSuffix() : name;
}

int KillInfoTips::TypeImageIndex(int killType, int pictures) {
    // The fallback can itself lie outside a short list: with one picture, type 3 gives 1, so
    // InitInfo checks the index again and then leaves the picture unchanged.
    if (killType >= 0 && killType <= 4 && killType < pictures) return killType;
    return kFallbackType;
}

void KillInfoTips::InitInfo(int dieId, int killId, int killType) {
    if (MatchView::IsDeathmatch()) {
        const int n = MatchView::PlayerCount();
        const bool team = MatchView::IsTeamMatch();
        const std::vector<PlayerData>& records = MatchView::AllPlayers();
        auto colourOf = [&](int id) {
            // In a team match the first half of the ids is the player's side: with 10 players, 0
            // to 4 are blue and 5 to 9 red. In a solo match only id 0 is blue.
            const bool playerSide = team ? id < n / 2 : id == 0;
            return playerSide ? blueColor : redColor;
        };
        auto nameOf = [&](int id) {
            // An id without a record gives an empty name instead of reading outside the list.
            if (id < 0 || id >= static_cast<int>(records.size())) return std::string();
            return DisplayName(id, records[static_cast<size_t>(id)].name);
        };
        if (killerName) {
            killerName->color = colourOf(killId);
            killerName->text = nameOf(killId);
        }
        if (dieName) {
            dieName->color = colourOf(dieId);
            dieName->text = nameOf(dieId);
        }
    }
    const int index = TypeImageIndex(killType, static_cast<int>(typeImgList.size()));
    if (killTypeImg && index < static_cast<int>(typeImgList.size())) {
        const std::string& sprite = typeImgList[static_cast<size_t>(index)];
        HudSprites::Ensure(sprite);
        killTypeImg->sprite = sprite;
    }
    // Shared by all entries, so a reused one gets a higher number than any shown before it.
    static long long shown = 0;
    shownOrder_ = ++shown;
    gameObject().SetActive(true);
    closing_.Kill();
    // The callback runs seconds later, when the entry may be gone, so it holds a reference it can
    // test.
    engine::Ref<KillInfoTips> self(this);
    closing_ = engine::Tween::DelayedCall(kShowSeconds, [self] {
                   KillInfoTips* tips = self.Get();
                   if (!tips) return;
                   tips->gameObject().SetActive(false);
                   if (SimpleHUD* hud = SimpleHUD::Instance) hud->AddKillTips(tips);
               }).SetTarget(this);
}
