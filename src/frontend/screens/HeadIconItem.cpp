/*
 * Shows one selectable head picture and reports its index when pressed. Awake finds the widgets
 * and wires the button, and Init then fills in the picture, index and callback, so Awake has to
 * run first. Whether the icon is chosen is kept only in the active state of its marker object.
 */
#include "frontend/screens/HeadIconItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"

REGISTER_COMPONENT(HeadIconItem);

void HeadIconItem::Awake() {
    _headImg = GameUtility::FindDeepChild<engine::Image>(&transform(), "Image_Head");
    _chooseImg = GameUtility::FindDeepChild<engine::Image>(&transform(), "Image_Choose");
    _chooseBtn = GameUtility::FindDeepChild<engine::Button>(&transform(), "Button_Choose");
    if (!_headImg || !_chooseImg || !_chooseBtn)
        throw engine::ContentError("head icon '" + gameObject().name +
                                   "' needs Image_Head, Image_Choose and Button_Choose");
    // The listener reads onChoose_ and _imageIndex at the moment of the press, so it can be
    // attached before Init and a later Init takes effect without wiring again. A press with no
    // callback set is ignored.
    EventTriggerListener::OnClickAddListener(
        _chooseBtn,
        [this] {
            if (onChoose_) onChoose_(_imageIndex);
        },
        true);
}

void HeadIconItem::Init(int index, const std::string& sprite, bool chosen,
                        std::function<void(int)> onChoose) {
    _imageIndex = index;
    _headImg->sprite = sprite;
    onChoose_ = std::move(onChoose);
    SetChosen(chosen);
}

// Changes this icon's marker only; pressing the button does not call it, so the owner must move
// the marker from the old icon to the new one.
void HeadIconItem::SetChosen(bool chosen) {
    _chooseImg->gameObject().SetActive(chosen);
}

bool HeadIconItem::IsChosen() const {
    return _chooseImg->gameObject().activeSelf();
}
