/*
 * Builds the services that outlive scene changes, skipping those that already exist. Each block
 * tests an instance pointer or looks for an object name in the persistent scene. Services made in
 * code are created inactive, given their fields and then activated; those with a template are
 * instantiated and moved over with DontDestroyOnLoad.
 */
#include "frontend/screens/RunServices.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AnalyticsLogger.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "platform_services/GamesServicesManager.h"
#include "platform_services/PromotionGameManager.h"
#include "profile/ArchiveCloudProfile.h"
#include "profile/CharacterManager.h"
#include "profile/WeaponManager.h"

namespace {

// Built inactive and woken once complete, so Awake sees every field set.
template <class T>
T* MakeService(engine::Scene& scene, const char* name) {
    engine::GameObject* g = scene.CreateGameObject(name);
    g->SetActive(false);
    T* service = g->AddComponent<T>();
    // Still inactive here: the caller must activate the object after setting the fields, or the
    // service never wakes.
    return service;
}

}  // namespace

void RunServices::Ensure(engine::World& world) {
    engine::Scene& persistent = world.PersistentScene();
    if (!LoadingOnces::Instance) {
        auto* once = MakeService<LoadingOnces>(persistent, "LoadingOnces");
        once->isLogEnabled = engine::Log::Enabled();
        once->gameObject().SetActive(true);
    }
    // There are no fields to fill in, so it is activated in the same statement.
    if (!GameUtility::ist) MakeService<GameUtility>(persistent, "GameUtility")->gameObject().SetActive(true);
    if (!TaskManager::Instance)
        MakeService<TaskManager>(persistent, "TaskManager")->gameObject().SetActive(true);
    if (!AudioManager::instance) {
        engine::GameObject* audio =
            engine::PrefabLoader::Instantiate(std::string(kAudioTemplate) + ".json", engine::Vector3(0),
                                              engine::Quaternion(1, 0, 0, 0), nullptr);
        // The template builds in the active scene; the service belongs to the whole run.
        engine::DontDestroyOnLoad(audio);
    }
    if (!AdServiceManager::instance)
        MakeService<AdServiceManager>(persistent, "AdServiceManager")->gameObject().SetActive(true);
    if (!GamesServicesManager::Instance) {
        auto* games = MakeService<GamesServicesManager>(persistent, "GamesServicesManager");
        // The profile is handed over, with its ownership, before activation, so it is in place
        // when the service wakes.
        games->SetProfile(std::make_unique<ArchiveCloudProfile>());
        games->gameObject().SetActive(true);
    }
    if (!WeaponManager::Instance || !CharacterManager::Instance) {
        engine::GameObject* catalogue = persistent.CreateGameObject("Catalogue");
        catalogue->SetActive(false);
        // One object carries both managers, but only the missing ones are added. If WeaponManager
        // exists and CharacterManager does not, weapons is null, the new object gets just the
        // character manager, and InitWeapon is not run a second time.
        WeaponManager* weapons = WeaponManager::Instance ? nullptr : catalogue->AddComponent<WeaponManager>();
        CharacterManager* characters =
            CharacterManager::Instance ? nullptr : catalogue->AddComponent<CharacterManager>();
        // Activated once, after both components are attached, so neither wakes on a half-built
        // object.
        catalogue->SetActive(true);
        // Ownership is read at once: a match scene built before the next frame arms its player
        // from it.
        if (weapons) weapons->InitWeapon();
        if (characters) characters->InitCharacter();
    }
    // The control layout belongs to the controls' module; start-up only makes it, from its template.
    if (!persistent.Find(kControlLayoutName)) {
        engine::GameObject* layout =
            engine::PrefabLoader::Instantiate(std::string(kControlLayoutTemplate) + ".json",
                                              engine::Vector3(0), engine::Quaternion(1, 0, 0, 0), nullptr);
        // The check above searches the persistent scene by name. The layout must therefore be
        // moved there and its template's root must bear kControlLayoutName, or each call would add
        // another layout.
        engine::DontDestroyOnLoad(layout);
    }
    if (!PromotionGameManager::instance) {
        auto* promotion = MakeService<PromotionGameManager>(persistent, "PromotionGameManager");
        // Both handlers are set before activation, so a notification raised while the service
        // wakes already reaches them. LoadingOnces is looked up when the handler fires, not
        // captured, and a missing one is ignored.
        promotion->onStartRecommented = [](bool on) {
            if (LoadingOnces* once = LoadingOnces::Instance) once->isFirstAppShowHighRecommented = on;
        };
        // Passes the switch on as an event, so listeners need no link to the promotion manager.
        promotion->onPromotionAdsOn = [](bool on) {
            EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
                EventStringEnum::OnPromotionAdsOn, on);
        };
        promotion->gameObject().SetActive(true);
    }
    if (!MoreGamesControllerFull::Instance) {
        engine::GameObject* page =
            engine::PrefabLoader::Instantiate(std::string(kMoreGamesTemplate) + ".json", engine::Vector3(0),
                                              engine::Quaternion(1, 0, 0, 0), nullptr);
        engine::DontDestroyOnLoad(page);
    }
    // Found by object name, not by an instance pointer: the name given to MakeService must stay
    // equal to the one searched for, or a second logger appears on the next call.
    if (!persistent.Find("AnalyticsLogger"))
        MakeService<AnalyticsLogger>(persistent, "AnalyticsLogger")->gameObject().SetActive(true);
}
