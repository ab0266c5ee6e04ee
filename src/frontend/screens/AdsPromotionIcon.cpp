/*
 * Rotates promoted games through one icon on a timer. Enabling the icon loads an entry at once;
 * NextEntry then arms the timer, and Update disarms it on expiry and calls NextEntry again. Awake
 * must have found the widgets before that, since NextEntry uses them unchecked.
 */
#include "frontend/screens/AdsPromotionIcon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/StorePage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "platform_services/PromotionGameManager.h"

REGISTER_COMPONENT(AdsPromotionIcon);

void AdsPromotionIcon::Configure(engine::ConfigReader& r) {
    r.Field("_updateSpakeTime", _updateSpakeTime);
    r.Field("growSeconds", growSeconds);
}

void AdsPromotionIcon::Awake() {
    _iconImage = gameObject().GetComponent<engine::Image>();
    _iconBtn = gameObject().GetComponent<engine::Button>();
    _image_Ads = GameUtility::FindDeepChild<engine::Image>(&transform(), "Image_Ads");
    if (!_iconImage || !_iconBtn || !_image_Ads)
        throw engine::ContentError("promotion icon '" + gameObject().name +
                                   "' needs an Image, a Button and a child Image_Ads");
    // Switches off the widgets and not the object, so the component can still be enabled and
    // updated and can turn them on once it has an entry.
    _image_Ads->SetEnabled(false);
    _iconBtn->SetEnabled(false);
    _iconImage->SetEnabled(false);
    EventTriggerListener::OnClickAddListener(
        _iconBtn, [this] { OnClickIcon(); }, false);
}

void AdsPromotionIcon::OnEnable() {
    NextEntry();
}

void AdsPromotionIcon::Update() {
    if (_isStartTiming && engine::Time::time() > _nextUpdateTime) {
        // Cleared before the call because NextEntry arms the timer again only when it has an
        // entry; without one, Update stops asking.
        _isStartTiming = false;
        NextEntry();
    }
}

// Without a manager the previous entry, if there is one, is kept and shown again.
void AdsPromotionIcon::NextEntry() {
    if (PromotionGameManager* manager = PromotionGameManager::instance)
        _adsMessageItem = manager->GetIconAdsMessageItem();
    if (!_adsMessageItem) return;
    _iconImage->sprite = _adsMessageItem->highlyGameIconTexture;
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());
    _iconImage->SetEnabled(true);
    _image_Ads->SetEnabled(true);
    _iconBtn->SetEnabled(true);
    _isStartTiming = true;
    // Counted from the moment of showing, so the grow-in is part of the interval. Shown at 12 s
    // with an interval of 5, the entry is replaced in the first update after 17 s.
    _nextUpdateTime = engine::Time::time() + _updateSpakeTime;
    // A grow-in still running would fight the new one over the scale. OutBack overshoots full size
    // slightly before it settles at 1.
    if (_tween) _tween.Kill();
    transform().SetLocalScale(engine::Vector3(kStartScale));
    _tween = engine::DOScale(transform(), 1.f, growSeconds).SetEase(engine::Ease::OutBack);
}

void AdsPromotionIcon::OnClickIcon() {
    if (MoreGamesControllerFull* page = MoreGamesControllerFull::Instance) {
        page->Show();
        return;
    }
    if (_adsMessageItem) engine::StorePage::Open(_adsMessageItem->highlyGamePackageId);
}
