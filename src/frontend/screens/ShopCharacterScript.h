#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CharacterItem;

// One character of the character screen's roster. Its children, found when it is created:
// "Premium" (badge 0 of `_qualityList`), "Equiped" (selected for play), "Lock", "Text_Name",
// "Image_Character", "Selected" (shown now); the Button on its own object. A missing one is
// broken content.
class ShopCharacterScript : public engine::Component {
public:
    std::vector<engine::GameObject*> _qualityList;
    engine::GameObject* _onEquiped = nullptr;
    engine::GameObject* _lockImg = nullptr;
    engine::Text* _characterName = nullptr;
    engine::Image* _characterImg = nullptr;
    engine::Button* _itemClickBtn = nullptr;
    engine::GameObject* selectObj = nullptr;
    CharacterItem* characterData = nullptr;

    void Awake() override;

    // Attaches the press handler (once, when the entry is made): it receives the entry's record.
    void SetOnPress(std::function<void(CharacterItem&)> onPress);
    // Shows `item` (the object takes its display name, so scripts find it by that name);
    // `selectedForPlay` is the stored "FirstCharacter".
    void Init(CharacterItem& item, int selectedForPlay);
    // The shown-now marker.
    void SetShownNow(bool shown);

private:
    std::function<void(CharacterItem&)> onPress_;
};
