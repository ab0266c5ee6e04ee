/*
 * Plays a looping list of sprites on one Image while an event flag is set. The event handler
 * switches the image and the flag together, and Update advances the frames by game time.
 */
#include "frontend/screens/BlingGif.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/ResourceManager.h"

REGISTER_COMPONENT(BlingGif);

namespace {
EventManager& Events() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}
}  // namespace

void BlingGif::Awake() {
    instance.Set(this);
    _blingImage = gameObject().GetComponent<engine::Image>();
    if (!_blingImage) throw engine::ContentError("sparkle '" + gameObject().name + "' needs an Image");
    // The frame list is fetched once; if it is empty, Update leaves the image's sprite alone.
    _gifSpriteList = ResourceManager::GetInstance().GetBlingBlingSprites();
    _blingImage->SetEnabled(false);
}

void BlingGif::OnEnable() {
    if (listening_) return;
    Events().AddEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::OnPromotionAdsOn);
    listening_ = true;
}

void BlingGif::OnDisable() {
    if (!listening_) return;
    Events().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::OnPromotionAdsOn);
    listening_ = false;
}

void BlingGif::OnDestroy() {
    instance.Clear(this);
}

// The frame index is not reset, so playback resumes where it stopped.
void BlingGif::OnPromotionAdsOn(bool on) {
    _blingImage->SetEnabled(on);
    _isBlingBling = on;
}

void BlingGif::Update() {
    if (!_isBlingBling || _gifSpriteList.empty() || engine::Time::time() <= _nextChangeTime) return;
    // _gifIndex is public, so it is checked against the list before use as well as wrapped after
    // the step below. Three frames play as 0, 1, 2, 0.
    if (_gifIndex >= static_cast<int>(_gifSpriteList.size())) _gifIndex = 0;
    _blingImage->sprite = _gifSpriteList[_gifIndex].path;
    // Counted from now, so a slow game frame delays the animation and skips no sprite.
    _nextChangeTime = engine::Time::time() + _eachWaitingTime;
    if (++_gifIndex >= static_cast<int>(_gifSpriteList.size())) _gifIndex = 0;
}
