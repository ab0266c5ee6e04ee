/*
 * Passes a tap on to the menu; sound and menu are checked separately, so a missing AudioManager
 * does not keep the character button from working.
 */
#include "frontend/screens/ZhenYingMouseDown.h"

#include "engine/core/ComponentRegistry.h"
#include "frontend/screens/MapChoosePlane.h"
#include "frontend/services/AudioManager.h"

REGISTER_COMPONENT(ZhenYingMouseDown);

void ZhenYingMouseDown::OnPointerClick(engine::PointerEventData&) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(SoundType::Sound_Button, 1);
    if (MapChoosePlane* menu = MapChoosePlane::Instance) menu->OnClickCharacterBtn();
}
