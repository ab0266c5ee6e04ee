/*
 * Lets the player pick a head picture from a grid of reusable icons. Show reads the stored index
 * and fills the grid, Choose moves the mark, and only the back button passes the choice on. Head
 * indices start at 1, so index 1 is element 0 of the sprite list.
 */
#include "frontend/screens/ChangeHeadPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/screens/HeadIconItem.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(ChangeHeadPlane);

void ChangeHeadPlane::Configure(engine::ConfigReader& r) {
    r.Field("iconTemplate", iconTemplate);
}

void ChangeHeadPlane::Awake() {
    instacne.Set(this);
    _backBtn = GameUtility::FindDeepChild<engine::Button>(&transform(), "Button_Back");
    engine::Transform* grid =
        GameUtility::FindDeepChildTransform(&transform(), "GridLayoutGroup_HeadImageContainer");
    if (!_backBtn || !grid)
        throw engine::ContentError("head chooser '" + gameObject().name +
                                   "' needs Button_Back and GridLayoutGroup_HeadImageContainer");
    _headImageContainer = grid;
    GameTemplate::Load(iconTemplate);
    _headSpriteList = ResourceManager::GetInstance().GetHeadSprites();
    EventTriggerListener::OnClickAddListener(
        _backBtn, [this] { OnClickBackBtn(); }, true);
}

void ChangeHeadPlane::OnDestroy() {
    instacne.Clear(this);
}

void ChangeHeadPlane::Show() {
    // Both start at the stored head, so going back without a press stores nothing.
    _currentHeadIndex = _targetHeadIndex = ArchiveData::GetInstance().GetSelfHeadSpriteIndex();
    const GameTemplate icon = GameTemplate::Load(iconTemplate);
    // Creates just the icons still missing. With 8 pictures the first call makes 8 and later calls
    // reuse them, so the Init loop below can index both lists together.
    while (_headIconItemList.size() < _headSpriteList.size()) {
        engine::GameObject* made = icon.Instantiate(_headImageContainer);
        made->transform().SetLocalScale(engine::Vector3(1));
        made->transform().SetLocalPosition(engine::Vector3(0));
        made->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        HeadIconItem* item = made->GetComponent<HeadIconItem>();
        if (!item) throw engine::ContentError(iconTemplate + ": the icon has no HeadIconItem");
        _headIconItemList.push_back(item);
    }
    for (size_t i = 0; i < _headSpriteList.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        _headIconItemList[i]->gameObject().SetActive(true);
        // Runs for reused icons too, which moves the mark back to the stored head. The callback
        // captures this panel, so it must not be called once the panel is destroyed.
        _headIconItemList[i]->Init(index, _headSpriteList[i].path, index == _currentHeadIndex,
                                   [this](int chosen) { Choose(chosen); });
    }
}

// Changes the pending choice and the marks; nothing is stored yet. An icon is marked when its own
// _imageIndex equals the choice.
void ChangeHeadPlane::Choose(int index) {
    _targetHeadIndex = index;
    for (HeadIconItem* item : _headIconItemList) item->SetChosen(item->_imageIndex == _targetHeadIndex);
}

// An unchanged head skips the service call, and so does a missing GamesServicesManager; onBack
// runs in each case. It is tested first because calling an empty std::function throws.
void ChangeHeadPlane::OnClickBackBtn() {
    if (_targetHeadIndex != _currentHeadIndex)
        if (GamesServicesManager* games = GamesServicesManager::Instance)
            games->ChangeHeadIconIndex(_targetHeadIndex);
    if (onBack) onBack();
}
