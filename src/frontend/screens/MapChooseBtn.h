#pragma once

#include <string>

#include "engine/core/Component.h"
#include "frontend/services/EventListener.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// One deathmatch map button of the map screen. Pressing it announces its map on the bus
// ("On_OnSelectedMapChanged"); every button hears the announcement while enabled: the one whose
// map it names becomes GameConst's current map and shows its selected marker when the map is
// open, or offers the map screen's unlock panel when it is closed; the others hide their marker.
// When enabled and on "On_OnUnlockMapByCost" it reads whether its map is open
// (GameConst::CheckIsLocked; true means open) and shows its lock image exactly when it is closed.
//
// Content: `mapIndex` and `_mapName`, which must be a deathmatch map of the map table with that
// number (checked when created), `lockedImg` (object path); the children "Image_Selected" (the
// selected marker) and, optionally, "Text_Unlock" inside the lock image, which tells how the map
// opens; a Button on its own object.
class MapChooseBtn : public engine::Component, public EventListener {
public:
    static constexpr const char* kSelectedImageName = "Image_Selected";
    static constexpr const char* kUnlockTextName = "Text_Unlock";

    int mapIndex = 0;
    std::string _mapName;
    // True when the map may be played (named as CheckIsLocked is).
    bool _isLocked = false;
    engine::GameObject* lockedImg = nullptr;
    engine::GameObject* _selectedImg = nullptr;
    bool _isSelected = false;

    // Fields: mapIndex, _mapName, lockedImg (object path).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void RegisterEvent() override;
    void UnRegisterEvent() override;

    void OnClickMapBtn();
    void OnSelectedMapChanged(const std::string& mapName);
    void OnUnlockMapByCost();

    const std::string& mapName() const { return _mapName; }

private:
    void RefreshLock();
    void SetSelected(bool selected);

    engine::Button* button_ = nullptr;
    engine::Text* unlockText_ = nullptr;
    bool registered_ = false;
};
