/*
 * Makes the scene's manager reachable through its own slot, the combat link and GameUtility, and
 * shows or hides the weapon chooser. Awake finds the panel, which OnEnable then hides, so the
 * lookup has to come first.
 */
#include "match/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/GameUtility.h"
#include "match/MatchScene.h"
#include "match/MatchWeaponChooser.h"

REGISTER_COMPONENT(GameManager);

void GameManager::Configure(engine::ConfigReader& reader) {
    reader.Reference("weaponChooseInGame", weaponChooseInGame);
}

void GameManager::Awake() {
    if (!weaponChooseInGame) weaponChooseInGame = MatchScene::WeaponChooser(gameObject().scene());
    Instance.Set(this);
    MatchLink::Attach(*this);
    GameUtility::SetMatchManager(this);
}

void GameManager::OnEnable() {
    if (engine::GameObject* panel = weaponChooseInGame.Get()) panel->SetActive(false);
    // Kept in step with the hidden panel.
    isShowWeaponChoosePlane = false;
    if (AudioManager::instance) AudioManager::instance->StopPlayGameingMusic();
}

void GameManager::OnDestroy() {
    Instance.Clear(this);
    MatchLink::Detach(*this);
}

void GameManager::ShowWeaponChooseInGame(bool isShow) {
    // Set before the panel check, so the flag follows the request even in a scene without a
    // chooser.
    isShowWeaponChoosePlane = isShow;
    engine::GameObject* panel = weaponChooseInGame.Get();
    if (!panel) return;
    panel->SetActive(isShow);
    if (auto* chooser = panel->GetComponent<MatchWeaponChooser>()) chooser->UpdateWeaponListInfos();
}
