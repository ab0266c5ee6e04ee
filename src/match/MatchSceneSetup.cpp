/*
 * Turns a loaded map scene into a playable match in two steps. Prepare finds or creates the map's
 * player and controller and returns them as Prepared; AddMatchUI takes that result, arms the
 * player, instantiates the listed templates and hands the panels it finds to the controller and
 * its GameManager. ArmPlayer can also be called alone, and calling it again adds no second copy of
 * a part. Prepare works on the scene it is given, while the pool, the weapon effects and the UI go
 * by the active scene, so the two should be the same.
 */
#include "match/MatchSceneSetup.h"

#include "combat/FPSPlayer.h"
#include "combat/ObjectPool.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponEffects.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/MapNavigation.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "match/MapInfo.h"
#include "match/MatchFinishPanel.h"
#include "match/MatchWeaponChooser.h"
#include "match/PlayerInputLink.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
T* FindInScene(engine::Scene& scene) {
    for (engine::GameObject* root : scene.Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Null both when the path names no object and when the object there has no AudioSource.
engine::AudioSource* SourceAt(engine::Scene& scene, const char* path) {
    engine::GameObject* g = scene.Find(path);
    return g ? g->GetComponent<engine::AudioSource>() : nullptr;
}

// The music source is assigned even when it is null. The start sound's two fields change only when
// its source exists, so otherwise the controller keeps its own audioSource and ac_Start.
template <class Controller>
void WireSounds(Controller& c, engine::Scene& scene) {
    c.bgMusicSource = SourceAt(scene, MatchSceneSetup::kMusicSource);
    if (engine::AudioSource* start = SourceAt(scene, MatchSceneSetup::kStartSound)) {
        c.audioSource = start;
        c.ac_Start = start->clip;
    }
}

}  // namespace

MatchSceneSetup::Prepared MatchSceneSetup::Prepare(engine::Scene& scene) {
    Prepared out;
    out.map = FindInScene<MapInfo>(scene);
    if (!out.map)
        throw engine::ContentError("scene '" + scene.name() + "': no MapInfo, so no match can run on it");

    engine::MapNavigation::Load(scene.name(), scene);

    out.player = FindInScene<FPSPlayer>(scene);
    if (!out.player) {
        // A map without a spawn point still gets a player, placed at the origin without rotation.
        engine::Transform* spawn = out.map->FirstSpawnPoint();
        engine::GameObject* body =
            engine::Instantiate(kPlayerTemplate, spawn ? spawn->GetPosition() : engine::Vector3(0),
                                spawn ? spawn->GetRotation() : engine::Quaternion(1, 0, 0, 0));
        out.player = body->GetComponent<FPSPlayer>();
        if (!out.player)
            throw engine::ContentError(std::string(kPlayerTemplate) +
                                       ": the player's template has no FPSPlayer");
    }

    const bool mission = out.map->IsMission();
    // The search is for the controller of the map's own kind, so a GameController in a mission
    // scene does not count as existing. The cast gives both branches one common pointer type.
    engine::Component* existing =
        mission ? static_cast<engine::Component*>(FindInScene<GameControllerNormalMode>(scene))
                : FindInScene<GameController>(scene);
    // A controller already in the scene is returned untouched: its player, sounds and GameManager
    // are whatever the scene gave it.
    if (existing) {
        out.controller = &existing->gameObject();
        return out;
    }
    engine::GameObject* g = scene.CreateGameObject(kControllerName);
    // The object stays inactive while its components are added and their fields set. It is
    // switched on only when m_Player, the sound sources and GameManager are all in place; keep new
    // wiring before that point.
    g->SetActive(false);
    if (mission) {
        auto* c = g->AddComponent<GameControllerNormalMode>();
        c->m_Player = out.player;
        WireSounds(*c, scene);
    } else {
        auto* c = g->AddComponent<GameController>();
        c->m_Player = out.player;
        WireSounds(*c, scene);
    }
    g->AddComponent<GameManager>();
    g->SetActive(true);
    out.controller = g;
    return out;
}

MatchSceneSetup::MatchUI MatchSceneSetup::AddMatchUI(const Prepared& prepared, const std::string& list) {
    const std::string file = list + ".json";
    engine::JsonReader r(engine::Resources::LoadJson(file), file);
    r.Comment();
    r.Require({"templates"});

    // Without a map the match counts as a deathmatch, so mission entries are dropped.
    const bool mission = prepared.map && prepared.map->IsMission();
    // The whole list is checked before anything is built, so a broken one builds nothing.
    std::vector<std::string> paths;
    for (engine::JsonReader& entry : r.Objects("templates", "template")) {
        // Declared inside the loop so that each entry starts from Both; an entry without "for"
        // must not inherit the choice of the one before it.
        enum class For { Both, Deathmatch, Mission } kind = For::Both;
        entry.Comment();
        const std::string path = entry.Required<std::string>("template");
        entry.Choice("for", kind, {{"deathmatch", For::Deathmatch}, {"mission", For::Mission}});
        entry.Finish();
        // In a mission, a Mission entry gives true == true and stays, while a Deathmatch entry
        // gives false == true and goes. In a deathmatch the two swap.
        if (kind == For::Both || (kind == For::Mission) == mission) paths.push_back(path);
    }
    r.Finish();

    // Done once the list has proved readable and before any UI template is instantiated, so the
    // new UI objects find the input record and the weapons already there.
    ArmPlayer(prepared);
    MatchUI out;
    for (const std::string& path : paths) {
        if (!engine::Resources::Exists(path + ".json")) {
            engine::Log::Info("match UI: {} is not in the assets; left out", path);
            out.missing.push_back(path);
            continue;
        }
        out.roots.push_back(engine::Instantiate(path));
    }

    // The first panel and the first chooser in list order win; later ones stay in the scene but
    // are not handed to the controller. Inactive objects are searched too.
    for (engine::GameObject* root : out.roots) {
        if (!out.finishPanel)
            if (auto* panel = root->GetComponentInChildren<MatchFinishPanel>(true))
                out.finishPanel = &dynamic_cast<engine::Component*>(panel)->gameObject();
        if (!out.weaponChooser)
            if (auto* chooser = root->GetComponentInChildren<MatchWeaponChooser>(true))
                out.weaponChooser = &dynamic_cast<engine::Component*>(chooser)->gameObject();
    }
    if (engine::GameObject* g = prepared.controller) {
        if (out.finishPanel) {
            if (auto* c = g->GetComponent<GameController>()) c->rt_Finish = out.finishPanel;
            if (auto* c = g->GetComponent<GameControllerNormalMode>()) c->rt_Finish = out.finishPanel;
        }
        // The chooser is hidden only when a GameManager takes it over; without one it keeps the
        // state its template gave it.
        if (auto* manager = g->GetComponent<GameManager>(); manager && out.weaponChooser) {
            manager->weaponChooseInGame = out.weaponChooser;
            out.weaponChooser->SetActive(false);
        }
    }
    return out;
}

// The pool and the weapon effects belong to the scene, so they are added even when there is no
// player to arm.
void MatchSceneSetup::ArmPlayer(const Prepared& prepared) {
    if (!FindInScene<ObjectPool>(engine::World::Current().ActiveScene())) engine::Instantiate(kPoolTemplate);
    if (!FindInScene<WeaponEffects>(engine::World::Current().ActiveScene()))
        engine::World::Current()
            .ActiveScene()
            .CreateGameObject("WeaponEffects")
            ->AddComponent<WeaponEffects>();
    if (!prepared.player) return;
    engine::GameObject& body = prepared.player->gameObject();
    // InputControl alone decides whether the pair is added, the record before the link that reads
    // it.
    if (!body.GetComponent<InputControl>()) {
        body.AddComponent<InputControl>();
        body.AddComponent<PlayerInputLink>();
    }
    // Any PlayerWeapons below the body, even an inactive one, means the rack is already there.
    if (body.GetComponentInChildren<PlayerWeapons>(true)) return;
    auto* look = body.GetComponentInChildren<engine::FirstPersonLook>(true);
    // The rack hangs from the object that turns with the view, so the weapons follow it; a body
    // without a FirstPersonLook uses its own transform.
    engine::Transform* camera = look ? &look->transform() : &body.transform();
    engine::Transform* root = nullptr;
    // Only direct children of the camera are compared, and the last match is used. One is created
    // when there is none.
    for (engine::Transform* child : camera->Children())
        if (child->gameObject().name == "WeaponRoot") root = child;
    if (!root) root = &body.scene().CreateGameObject("WeaponRoot", camera)->transform();
    engine::GameObject* rack =
        engine::Instantiate(kWeaponRackTemplate, engine::Vector3(0), engine::Quaternion(1, 0, 0, 0), root);
    // Placed in world space; the rack must sit exactly on the view, or every shot leaves it askew.
    rack->transform().SetLocalPosition(engine::Vector3(0));
    rack->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
}
