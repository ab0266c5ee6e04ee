/*
 * Drives the character window from one pointer, _currentItem, into the catalogue's vector. Awake
 * finds the widgets and picks the stored character without drawing it; OnEnable then calls
 * Refresh, which redraws everything. Roster presses and the two side buttons go through
 * SetCurrentItem, which refreshes again, while purchases and videos only call RefreshButtons.
 * Because _currentItem is the catalogue record itself, setting `owned` on it is what
 * CharacterManager::Save2File then finds. The code uses a character's id and its position in the
 * catalogue as the same number, so the catalogue must keep them equal.
 */
#include "frontend/screens/CharacterPlane.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frontend/screens/ModelPreview.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/screens/ShopCharacterScript.h"
#include "frontend/screens/SignInGiftType.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowPanel.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"

REGISTER_COMPONENT(CharacterPlane);

namespace {

using screen_widgets::Number;
using screen_widgets::SetShown;

template <class T>
T* Find(engine::Transform& root, const std::string& name) {
    return screen_widgets::Require<T>(root, name);
}

ArchiveData& Profile() {
    return ArchiveData::GetInstance();
}

}  // namespace

void CharacterPlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Required("_weaponItem", _weaponItem);
    r.Reference("_weaponGridContent", _weaponGridContent);
    r.Reference("preview", preview);
    r.Reference("_starList", _starList);
    r.Reference("_addPowerObj", _addPowerObj);
    r.Reference("_zhenying1", _zhenying1);
    r.Reference("_zhenying2", _zhenying2);
    r.Reference("_zhenying1Effect", _zhenying1Effect);
    r.Reference("_zhenying2Effect", _zhenying2Effect);
    r.Field("moveDistanceY", moveDistanceY);
    r.Field("moveTime", moveTime, 0.f, 10.f);
    // The counts are checked only for fields that are present. A list left out of the
    // configuration passes here and is rejected by the size checks in Awake, which Refresh needs
    // because it indexes both lists directly.
    if (r.Has("_starList") && r.Raw().at("_starList").size() != 3) r.Fail("_starList", "needs 3 star icons");
    if (r.Has("_addPowerObj") && r.Raw().at("_addPowerObj").size() != 3)
        r.Fail("_addPowerObj", "needs 3 rows: fire rate, rounds, power");
}

void CharacterPlane::Awake() {
    Instance.Set(this);
    const std::string self = "character window '" + gameObject().name + "'";
    if (!_weaponGridContent) throw engine::ContentError(self + " needs _weaponGridContent");
    if (_starList.size() != 3) throw engine::ContentError(self + " needs _starList");
    if (_addPowerObj.size() != 3) throw engine::ContentError(self + " needs _addPowerObj");
    engine::Transform& root = transform();
    _backBtn = Find<engine::Button>(root, "Button_Close");
    _equipBtn = Find<engine::Button>(root, "Button_Equip");
    _equipedBtn = Find<engine::GameObject>(root, "Image_Equiped");
    _buyMoneyBtn = Find<engine::Button>(root, "Button_BuyMoney");
    _moneyText = Find<engine::Text>(root, "Text_Money");
    _buyVideoBtn = Find<engine::Button>(root, "Button_BuyVideo");
    _videoNum = Find<engine::Text>(root, "Text_VideoNum");
    _videoReceive = Find<engine::GameObject>(root, "Receive");
    _zhenying1Btn = Find<engine::Button>(root, "Button_Side1");
    _zhenying2Btn = Find<engine::Button>(root, "Button_Side2");
    _characterName = Find<engine::Text>(root, "Text_CharacterName");
    // Rebuilt in the order of _addPowerObj, so _addPowerText[i] is the label inside row i; Refresh
    // relies on that pairing.
    _addPowerText.clear();
    for (engine::GameObject* row : _addPowerObj) {
        if (!row) throw engine::ContentError(self + ": an _addPowerObj entry is missing");
        _addPowerText.push_back(Find<engine::Text>(row->transform(), "Text"));
    }
    GameTemplate::Load(_weaponItem);

    EventTriggerListener::OnClickAddListener(
        _backBtn, [this] { OnClickBackBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _equipBtn, [this] { OnClickEquipBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _buyMoneyBtn, [this] { OnClickBuyMoneyBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _buyVideoBtn, [this] { OnClickBuyVideoBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _zhenying1Btn, [this] { OnClickSide1Btn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _zhenying2Btn, [this] { OnClickSide2Btn(); }, true);

    if (CharacterManager* manager = CharacterManager::Instance) {
        // _characterItemsList and _currentItem point into the manager's vector, so they hold only
        // while that vector is neither resized nor replaced.
        _characterItemsList = &manager->characters;
        // The stored value is used as a position here, although OnClickEquipBtn stores an id. A
        // value outside the list falls back to the first character: 9 with six characters selects
        // position 0. An empty list leaves _currentItem null, and the window then draws nothing.
        const int first = Profile().GetFirstCharacterIndex();
        if (first >= 0 && first < static_cast<int>(manager->characters.size()))
            _currentItem = &manager->characters[static_cast<size_t>(first)];
        else if (!manager->characters.empty())
            _currentItem = &manager->characters.front();
    } else {
        engine::Log::Warn("character screen: no character catalogue; the roster is empty");
    }
    if (_currentItem) {
        currentId = _currentItem->id;
        // Ids 0 to 2 belong to the first side and scroll to 0; ids from 3 up scroll to
        // moveDistanceY. The position is set at once, since there is no earlier view to slide
        // from.
        ScrollTo(currentId < kFirstSecondSideId ? 0 : moveDistanceY, false);
    }
}

void CharacterPlane::OnEnable() {
    Refresh();
}

void CharacterPlane::OnWindowEnable() {
    // The 3D preview shows through this window: its holder's shade would dim it.
    if (UIWindowPanel* holder = uiWindowPanel.Get())
        if (auto* shade = holder->gameObject().GetComponent<engine::Image>()) shade->color.a = 0;
    UIBaseWindow::OnWindowEnable();
}

void CharacterPlane::OnDestroy() {
    Instance.Clear(this);
}

// Compares addresses, not ids, so callers must pass the catalogue's own record. A null item is
// stored, but Refresh then returns early and leaves currentId and the widgets as they were.
void CharacterPlane::SetCurrentItem(CharacterItem* item) {
    if (item == _currentItem) return;
    _currentItem = item;
    Refresh();
}

// Redraws the whole window from _currentItem. currentId is updated first because the side
// pictures, RefreshButtons and the roster marks below all compare against it.
void CharacterPlane::Refresh() {
    CharacterItem* c = _currentItem;
    if (!c) return;
    currentId = c->id;
    const bool firstSide = currentId < kFirstSecondSideId;
    SetShown(_zhenying1, firstSide);
    SetShown(_zhenying1Effect, firstSide);
    SetShown(_zhenying2, !firstSide);
    SetShown(_zhenying2Effect, !firstSide);
    _characterName->text = c->displayName;
    if (preview && !preview->Show(c->displayName, {0, 0, 0}))
        engine::Log::Warn("character screen: no 3D model named '{}'", c->displayName);
    // The first star is left as authored; only the other two depend on the record. Two stars show
    // the second icon, three show both.
    SetShown(_starList[1], c->stars > 1);
    SetShown(_starList[2], c->stars > 2);
    // A bonus of zero hides its row and leaves the old text in it. Fire rate is written with a
    // minus sign and the other two with a plus, so a `bullet` of 5 reads "+5".
    SetShown(_addPowerObj[0], c->fireRate > 0);
    if (c->fireRate > 0) _addPowerText[0]->text = "-" + Number(c->fireRate);
    SetShown(_addPowerObj[1], c->bullet > 0);
    if (c->bullet > 0) _addPowerText[1]->text = "+" + std::to_string(c->bullet);
    SetShown(_addPowerObj[2], c->power > 0);
    if (c->power > 0) _addPowerText[2]->text = "+" + std::to_string(c->power);

    if (_characterItemsList) {
        const int selected = Profile().GetFirstCharacterIndex();
        const GameTemplate entryTemplate = GameTemplate::Load(_weaponItem);
        for (size_t i = 0; i < _characterItemsList->size(); ++i) {
            // Roster entries are made only when the list has grown past them and are reused on
            // later refreshes, entry i standing for character i. The first Refresh therefore
            // builds the roster and the following ones only call Init again.
            if (i >= characterGameObjList.size()) {
                engine::GameObject* made = entryTemplate.Instantiate(&_weaponGridContent->transform());
                made->transform().SetLocalPosition({0, 0, 0});
                made->transform().SetLocalScale({1, 1, 1});
                auto* script = made->GetComponent<ShopCharacterScript>();
                if (!script)
                    throw engine::ContentError("character entry '" + _weaponItem +
                                               "' needs a ShopCharacterScript");
                // The entry hands back a reference whose address goes to SetCurrentItem; this
                // works because Init below is given the catalogue record itself and not a copy.
                script->SetOnPress([this](CharacterItem& item) { SetCurrentItem(&item); });
                characterGameObjList.push_back(script);
            }
            ShopCharacterScript* entry = characterGameObjList[i];
            entry->gameObject().SetActive(true);
            entry->Init((*_characterItemsList)[i], selected);
        }
    }
    RefreshButtons();
    // Runs after both rounds of Init, the one above and the one in RefreshButtons, so this mark is
    // the last thing set on an entry.
    for (ShopCharacterScript* entry : characterGameObjList)
        entry->SetShownNow(entry->characterData && entry->characterData->id == currentId);
}

// Brings the buttons in line with ownership, price and selection without touching the model or the
// bonuses. An owned character shows either the equip button or the equipped mark. One not owned
// can show both ways to get it: a price of 500 with a rewardTimes of 3 offers money and video
// together, while a zero in either hides that button.
void CharacterPlane::RefreshButtons() {
    CharacterItem* c = _currentItem;
    if (!c) return;
    const int selected = Profile().GetFirstCharacterIndex();
    SetShown(_buyMoneyBtn, !c->owned && c->price > 0);
    _moneyText->text = std::to_string(c->price);
    SetShown(_equipBtn, c->owned && selected != currentId);
    SetShown(_equipedBtn, c->owned && selected == currentId);
    const bool byVideo = !c->owned && c->rewardTimes > 0;
    SetShown(_buyVideoBtn, byVideo);
    if (byVideo) {
        // With a rewardTimes of 3, one watched video reads "1/3"; at three or more the text is
        // emptied and the receive mark appears, and the next press collects the character.
        const int watched = Profile().GetRewardTimes();
        const bool earned = watched >= c->rewardTimes;
        SetShown(_videoReceive, earned);
        _videoNum->text = earned ? "" : std::to_string(watched) + "/" + std::to_string(c->rewardTimes);
    }
    // Entries mark the selected-for-play character and the locks; they follow every change here.
    for (ShopCharacterScript* entry : characterGameObjList)
        if (entry->characterData) entry->Init(*entry->characterData, selected);
}

void CharacterPlane::Toast(const char* key) {
    GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(key), kToastSeconds);
}

// Callers announce the character only when this returns true; on failure the player has already
// been told by the toast.
bool CharacterPlane::Commit(engine::SettingsStore::Group& group) {
    if (group.Commit()) return true;
    Toast("characters.saveFailed");
    return false;
}

void CharacterPlane::OnClickEquipBtn() {
    CharacterItem* c = _currentItem;
    if (!c || !c->owned) return;
    TaskManager::Count(TaskType::ChangeTeamCount);
    // Stores the id, which the next Awake reads back as a position. Refresh follows so that the
    // equip button gives way to the equipped mark.
    Profile().SetFirstCharacterIndex(currentId);
    Refresh();
}

void CharacterPlane::OnClickBuyMoneyBtn() {
    CharacterItem* c = _currentItem;
    if (!c || c->owned) return;
    ArchiveData& profile = Profile();
    // Having exactly the price is enough: 500 coins buy a character costing 500.
    if (profile.GetPlayerMoney() < c->price) {
        Toast("characters.notEnoughMoney");
        return;
    }
    // The group must be open before the money is taken and committed after Save2File, so that the
    // payment and the ownership reach the store together. Without it, a failure between the two
    // writes could store one and not the other.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    profile.UseMoney(c->price);
    c->owned = true;
    if (CharacterManager* manager = CharacterManager::Instance) manager->Save2File(true);
    if (Commit(group))
        ReceiveRewardPlane::Show(SignInGiftType::Character, 1, c->displayName, c->shopGunSprite);
    // Needed after either outcome, because `owned` is already set in memory even when the commit
    // failed.
    RefreshButtons();
}

void CharacterPlane::OnClickBuyVideoBtn() {
    CharacterItem* c = _currentItem;
    if (!c || c->owned) return;
    // Once enough videos are counted, the press hands over the character and plays no ad. With a
    // rewardTimes of 3 and two videos counted, this press plays the third and the one after it
    // reaches Grant.
    if (Profile().GetRewardTimes() >= c->rewardTimes) {
        Grant();
        return;
    }
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads || !ads->_rewardedVideoLoaded) {
        Toast("characters.adsNoFill");
        return;
    }
    // The window may be destroyed while the video plays, so the callback holds a Ref instead of
    // `this`. If the window is gone, a finished video is still added to the counter; only the
    // button refresh is skipped.
    engine::Ref<CharacterPlane> self(this);
    ads->ShowRewardVedio([self](bool success) {
        if (CharacterPlane* plane = self.Get()) {
            plane->OnVideoFinished(success);
        } else if (success) {
            Profile().SetRewardTimes(Profile().GetRewardTimes() + 1);
        }
    });
}

void CharacterPlane::OnVideoFinished(bool success) {
    if (!success) return;
    Profile().SetRewardTimes(Profile().GetRewardTimes() + 1);
    RefreshButtons();
}

// Same grouped write as a purchase, without the payment. Ownership is checked again here, so a
// second call for the same character does nothing.
void CharacterPlane::Grant() {
    CharacterItem* c = _currentItem;
    if (!c || c->owned) return;
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    c->owned = true;
    if (CharacterManager* manager = CharacterManager::Instance) manager->Save2File(true);
    if (Commit(group))
        ReceiveRewardPlane::Show(SignInGiftType::Character, 1, c->displayName, c->shopGunSprite);
    RefreshButtons();
}

void CharacterPlane::OnClickSide1Btn() {
    // Does nothing when the first side is already showing, so a press there keeps the chosen
    // character instead of jumping back to position 0.
    if (currentId <= 2 || !_characterItemsList || _characterItemsList->empty()) return;
    SetCurrentItem(&(*_characterItemsList)[0]);
    ScrollTo(0, true);
}

void CharacterPlane::OnClickSide2Btn() {
    // The size test protects the index below: position 3 exists only when the list has at least
    // four characters.
    if (currentId >= kFirstSecondSideId || !_characterItemsList ||
        _characterItemsList->size() <= static_cast<size_t>(kFirstSecondSideId))
        return;
    SetCurrentItem(&(*_characterItemsList)[kFirstSecondSideId]);
    ScrollTo(moveDistanceY, true);
}

void CharacterPlane::ScrollTo(float y, bool animate) {
    engine::RectTransform* grid = _weaponGridContent;
    if (!grid) return;
    if (animate) {
        engine::DOAnchorPosY(*grid, y, moveTime);
    } else {
        grid->anchoredPosition.y = y;
    }
}

void CharacterPlane::OnClickBackBtn() {
    UIMainController* controller = UIMainController::instance;
    // Pop acts on the controller's current window, so it is used only when that is this one.
    // Otherwise this window disables itself and leaves the current one alone.
    if (controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        OnWindwoDisable();
}
