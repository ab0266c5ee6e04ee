/*
 * Drives one entry of the mission level list. The panel calls Init for each map it shows; a press,
 * or Init itself on the highest open level, goes through OnClickLevelItem up to
 * MapNormalLevelPlane::ChooseLevel, which answers by calling SetChoose on every item. That answer
 * can reach items whose own Init or Awake has not run yet, which is why SetChoose also looks up
 * the children first.
 */
#include "frontend/screens/MapNormalLevelItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MapNormalLevelPlane.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(MapNormalLevelItem);

void MapNormalLevelItem::Configure(engine::ConfigReader& r) {
    // The same range as the clamp on `level` in Init, so an item's id can always be matched by
    // some progress.
    r.Field("_id", _id, 0, GameConfig::eachMapLevelCount - 1);
}

void MapNormalLevelItem::Awake() {
    FindChildren();
}

void MapNormalLevelItem::FindChildren() {
    // Awake, Init and SetChoose all come through here, in whatever order they happen; the flag is
    // set only once everything was found.
    if (found_) return;
    _levelText = GameUtility::FindDeepChild<engine::Text>(&transform(), kTextName);
    _chooseEffect = GameUtility::FindDeepChild<engine::GameObject>(&transform(), kChooseEffectName);
    _lockEffect = GameUtility::FindDeepChild<engine::GameObject>(&transform(), kLockEffectName);
    if (!_levelText || !_chooseEffect || !_lockEffect || !gameObject().GetComponent<engine::Button>())
        throw engine::ContentError("level item '" + gameObject().name +
                                   "' needs a Button and the children '" + kTextName + "', '" +
                                   kChooseEffectName + "' and '" + kLockEffectName + "'");
    found_ = true;
}

void MapNormalLevelItem::Init(int mapIndex) {
    FindChildren();
    // Both numbers are shown from 1: map index 2 with `_id` 4 reads "3-5".
    _levelText->text = std::to_string(mapIndex + 1) + "-" + std::to_string(_id + 1);
    // A progress of 20 is capped at 19, so a completed map still has an item that chooses itself.
    const int progress = ArchiveData::GetInstance().GetMapLevel(ArchiveData::NormalMapKey(mapIndex));
    // A negative progress (a damaged store) still leaves the first level open.
    level = std::clamp(progress, 0, GameConfig::eachMapLevelCount - 1);
    // With `level` 3, items 0 to 3 are open and items 4 to 19 show the lock.
    _lockEffect->SetActive(level < _id);
    // Init runs again on every refresh of the panel; attaching each time would pile up handlers.
    if (isFirst) {
        EventTriggerListener::OnClickAddListener(
            gameObject().GetComponent<engine::Button>(), [this] { OnClickLevelItem(); }, true);
        isFirst = false;
    }
    // Must come after `level` is set, because OnClickLevelItem tests it through IsOpen.
    if (level == _id) OnClickLevelItem();
}

void MapNormalLevelItem::OnClickLevelItem() {
    if (!IsOpen()) return;
    if (MapNormalLevelPlane* panel = MapNormalLevelPlane::Instance) panel->ChooseLevel(_id);
}

void MapNormalLevelItem::SetChoose(bool chosen) {
    FindChildren();
    _chooseEffect->SetActive(chosen);
    if (!chosen) return;
    // Replayed on every choice, also of the level already chosen, so a press is always answered.
    if (auto* animator = _chooseEffect->GetComponent<engine::Animator>()) animator->Play(kShowState, 0);
}
