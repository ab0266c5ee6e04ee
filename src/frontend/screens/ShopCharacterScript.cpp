/*
 * Fills one roster entry from a character record and reports presses on it. Awake has to run
 * first, since Init, SetOnPress and SetShownNow use the widgets it finds without testing them.
 * Init may run again with another record: the press handler reads characterData when the press
 * comes, so it passes on the latest one.
 */
#include "frontend/screens/ShopCharacterScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/CharacterItem.h"

REGISTER_COMPONENT(ShopCharacterScript);

namespace {

template <class T>
T* Child(engine::Transform& root, const char* name) {
    T* found = GameUtility::FindDeepChild<T>(&root, name);
    // Throwing here names both the entry and the child, and keeps a null widget from being used in
    // Init.
    if (!found)
        throw engine::ContentError("character entry '" + root.gameObject().name + "' has no '" + name + "'");
    return found;
}

}  // namespace

void ShopCharacterScript::Awake() {
    engine::Transform& root = transform();
    _qualityList = {Child<engine::GameObject>(root, "Premium")};
    _onEquiped = Child<engine::GameObject>(root, "Equiped");
    _lockImg = Child<engine::GameObject>(root, "Lock");
    _characterName = Child<engine::Text>(root, "Text_Name");
    _characterImg = Child<engine::Image>(root, "Image_Character");
    selectObj = Child<engine::GameObject>(root, "Selected");
    _itemClickBtn = gameObject().GetComponent<engine::Button>();
    if (!_itemClickBtn)
        throw engine::ContentError("character entry '" + gameObject().name + "' needs a Button");
}

void ShopCharacterScript::SetOnPress(std::function<void(CharacterItem&)> onPress) {
    onPress_ = std::move(onPress);
    EventTriggerListener::OnClickAddListener(
        _itemClickBtn,
        [this] {
            // A press before the first Init has no record to pass on and does nothing.
            if (characterData && onPress_) onPress_(*characterData);
        },
        true);
}

void ShopCharacterScript::Init(CharacterItem& item, int selectedForPlay) {
    characterData = &item;
    gameObject().name = item.displayName;
    _characterName->text = item.displayName;
    _characterImg->sprite = item.shopGunSprite;
    _qualityList[0]->SetActive(item.shopType == 1);
    // A character that is not owned gets no mark, even when its id equals the stored choice.
    _onEquiped->SetActive(item.owned && item.id == selectedForPlay);
    _lockImg->SetActive(!item.owned);
}

void ShopCharacterScript::SetShownNow(bool shown) {
    selectObj->SetActive(shown);
}
