/*
 * Fills a promotion panel with one game from PromotionGameManager and keeps its picture pulsing
 * until it is hidden or disabled. Awake has to run first, because the other methods use the widget
 * pointers it resolves without checking them. A check compares the match counter in LoadingOnces
 * with the manager's interval and ends in a show, a hide or no change. Showing stores the picked
 * game in adhrm, which the two open buttons read later.
 */
#include "frontend/screens/AdHighlyRecommented.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/StorePage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "platform_services/PromotionGameManager.h"

REGISTER_COMPONENT(AdHighlyRecommented);

namespace {

// Throws a ContentError rather than returning null, so callers can use the result unchecked and a
// misnamed child is reported with the name of the object searched.
engine::Transform* NeedChild(engine::Transform* root, const char* name) {
    engine::Transform* found = GameUtility::FindDeepChildTransform(root, name);
    if (!found)
        throw engine::ContentError("recommendation panel '" + root->gameObject().name + "' has no '" + name +
                                   "'");
    return found;
}

// Fails separately for a missing child and for a child without the component T, so the message
// tells which of the two the content got wrong.
template <class T>
T* NeedOn(engine::Transform* root, const char* name) {
    T* found = NeedChild(root, name)->gameObject().GetComponent<T>();
    if (!found)
        throw engine::ContentError("recommendation panel '" + root->gameObject().name + "': '" + name +
                                   "' lacks its widget");
    return found;
}

}  // namespace

void AdHighlyRecommented::Awake() {
    engine::Transform* root = &transform();
    _recommentedSonTrans = NeedChild(root, "RecommentedSonTrans");
    _animationLayerTrans = NeedChild(_recommentedSonTrans, "AnimationLayerTrans");
    // The picture and its button are two components of the same object, hence the repeated name.
    _recommentedImg = NeedOn<engine::Image>(_recommentedSonTrans, "Image_App");
    _selfAppBtn = NeedOn<engine::Button>(_recommentedSonTrans, "Image_App");
    _closeBtn = NeedOn<engine::Button>(_recommentedSonTrans, "Button_Close");
    _recommentedBgBtn = NeedOn<engine::Button>(_recommentedSonTrans, "Button_Bg");
    _openBtn = NeedOn<engine::Button>(_recommentedSonTrans, "Button_DownLoad");
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { HideAdHighlyRecommented(); }, true);
    EventTriggerListener::OnClickAddListener(
        _openBtn, [this] { OnClickOpenBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _selfAppBtn, [this] { OnClickOpenBtn(); }, true);
    _recommentedSonTrans->gameObject().SetActive(false);
}

// The pulse loops without an end of its own, so it has to be killed here.
void AdHighlyRecommented::OnDisable() {
    if (_animationTweener) _animationTweener.Kill();
}

// With no manager or an empty list it returns before touching the panel or the match counter.
// Otherwise reaching the interval takes priority and restarts the counter. With showInterval 3, a
// counter of 3 goes to 0 and the panel shows; a counter of 2 shows it only when isNoCheckPlayTimes
// is true, and then stays at 2.
void AdHighlyRecommented::CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes) {
    PromotionGameManager* manager = PromotionGameManager::instance;
    const size_t count = manager ? manager->HighlyPromotionGameInfoList().size() : 0;
    engine::Log::Info("highlyRecommended count {}", count);
    if (!manager || count == 0) return;
    LoadingOnces* once = LoadingOnces::Instance;
    if (once && once->alreadyPlayTimes >= manager->showInterval) {
        once->alreadyPlayTimes = 0;
        ShowAdHighlyRecommented();
    } else if (isNoCheckPlayTimes) {
        ShowAdHighlyRecommented();
    } else {
        HideAdHighlyRecommented();
    }
}

// Can be called directly, so it repeats the manager and empty-list checks; the fallback to entry 0
// below relies on the list having at least one entry.
void AdHighlyRecommented::ShowAdHighlyRecommented() {
    PromotionGameManager* manager = PromotionGameManager::instance;
    if (!manager || manager->HighlyPromotionGameInfoList().empty()) return;
    const auto& games = manager->HighlyPromotionGameInfoList();
    int pick = manager->PickByWeight();
    // An index outside the list, negative or too large, becomes the first game.
    if (pick < 0 || pick >= static_cast<int>(games.size())) pick = 0;
    _recommentedSonTrans->gameObject().SetActive(true);
    // The optional holds its own copy, so a later click opens the game that was shown even if the
    // manager's list has changed since.
    adhrm = games[pick];
    engine::Log::Info("last show ShowAdHighlyRecommented    {}", pick);
    _recommentedImg->sprite = adhrm->highlyGameIconTexture;
    ResourceManager::GetInstance().LoadTemplateSprites(_recommentedSonTrans->gameObject());
    if (engine::Text* name = GameUtility::FindDeepChild<engine::Text>(_recommentedSonTrans, "Text_GameName"))
        name->text = adhrm->gameName;
    // The old loop must stop before a new one starts, or both would write the same scale. The
    // reset to 1 matters because a killed pulse can stop partway, for example at 0.98.
    if (_animationTweener) _animationTweener.Kill();
    _animationLayerTrans->SetLocalScale(engine::Vector3(1));
    // Yoyo runs each second loop backwards: 0.5 s down to 0.97, 0.5 s back to 1, so a full pulse
    // takes one second; -1 repeats it without end.
    _animationTweener = engine::DOScale(*_animationLayerTrans, kPulseScale, kPulseSeconds)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo);
    isOn = true;
}

// Leaves adhrm in place; the next show overwrites it.
void AdHighlyRecommented::HideAdHighlyRecommented() {
    _recommentedSonTrans->gameObject().SetActive(false);
    if (_animationTweener) _animationTweener.Kill();
    isOn = false;
}

// The page wins whenever it exists, whichever game is on the panel. adhrm is empty until the first
// show, hence the check before its package id is read.
void AdHighlyRecommented::OnClickOpenBtn() {
    if (MoreGamesControllerFull* page = MoreGamesControllerFull::Instance) {
        page->Show();
        return;
    }
    if (adhrm) engine::StorePage::Open(adhrm->highlyGamePackageId);
}
