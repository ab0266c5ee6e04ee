#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/InstanceSlot.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class CharacterItem;
class ModelPreview;
class ShopCharacterScript;

// The character screen (window CharacterPlane): the catalogue's characters in a roster, the one
// shown as a 3D model with its stars, bonuses and team side, and buying it for money, earning it
// by rewarded videos ("RewardTimes", the counter the weapon shop also uses) and selecting it for
// play ("FirstCharacter", which the menu stage shows when the player is back home).
//
// Created: widgets found by name, buttons wired, the selected character shown and the roster
// scrolled to its side. Enabled: refreshed from the profile. A purchase or grant (money and the
// ownership string) is one grouped commit; when it fails a toast says so and nothing is announced.
//
// Content: the children "Button_Close", "Button_Equip", "Image_Equiped", "Text_CharacterName",
// "Button_BuyMoney", "Text_Money", "Button_BuyVideo", "Text_VideoNum", "Receive", "Button_Side1",
// "Button_Side2"; the fields below name the rest. A missing one is broken content.
class CharacterPlane : public UIBaseWindow {
public:
    static constexpr float kToastSeconds = 2;
    static constexpr int kFirstSecondSideId = 3;

    static inline engine::InstanceSlot<CharacterPlane> Instance;

    std::vector<CharacterItem>* _characterItemsList = nullptr;
    CharacterItem* _currentItem = nullptr;
    int currentId = 0;
    std::vector<ShopCharacterScript*> characterGameObjList;
    std::string _weaponItem;
    engine::RectTransform* _weaponGridContent = nullptr;
    ModelPreview* preview = nullptr;
    std::vector<engine::GameObject*> _starList;
    std::vector<engine::GameObject*> _addPowerObj;
    std::vector<engine::Text*> _addPowerText;
    engine::Button* _equipBtn = nullptr;
    engine::GameObject* _equipedBtn = nullptr;
    engine::Button* _buyMoneyBtn = nullptr;
    engine::Text* _moneyText = nullptr;
    engine::Button* _buyVideoBtn = nullptr;
    engine::GameObject* _videoReceive = nullptr;
    engine::Text* _videoNum = nullptr;
    engine::Text* _characterName = nullptr;
    engine::GameObject* _zhenying1 = nullptr;
    engine::GameObject* _zhenying2 = nullptr;
    engine::GameObject* _zhenying1Effect = nullptr;
    engine::GameObject* _zhenying2Effect = nullptr;
    engine::Button* _zhenying1Btn = nullptr;
    engine::Button* _zhenying2Btn = nullptr;
    float moveDistanceY = 210;
    float moveTime = 0.5f;
    engine::Button* _backBtn = nullptr;

    // Fields: those of UIBaseWindow, _weaponItem (template of a roster entry), _weaponGridContent,
    // preview, _starList (3), _addPowerObj (3: fire rate, rounds, power; each with a "Text"),
    // _zhenying1, _zhenying2, _zhenying1Effect, _zhenying2Effect (object paths), moveDistanceY,
    // moveTime.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    // Also clears the holder's shade, which would dim the 3D preview seen through the window.
    void OnWindowEnable() override;
    void OnDestroy() override;

    CharacterItem* CurrentItem() const { return _currentItem; }
    // Shows `item` and refreshes; the record already shown changes nothing.
    void SetCurrentItem(CharacterItem* item);
    void Refresh();
    void RefreshButtons();

    void OnClickEquipBtn();
    void OnClickBuyMoneyBtn();
    void OnClickBuyVideoBtn();
    void OnClickSide1Btn();
    void OnClickSide2Btn();
    void OnClickBackBtn();

private:
    void ScrollTo(float y, bool animate);
    void OnVideoFinished(bool success);
    void Grant();
    bool Commit(engine::SettingsStore::Group& group);
    static void Toast(const char* key);
};
