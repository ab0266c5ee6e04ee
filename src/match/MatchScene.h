#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class FPSPlayer;
class MapInfo;

// What a map scene holds besides the map itself, so that loading it by name yields the whole
// match (tools/mapgen writes these roots; assets/scenes/README.md shows them):
//   kPlayer  the player (templates/player/MatchPlayer) on the map's first spawn point;
//   kMatch   the controller the map's kind runs (GameController or GameControllerNormalMode)
//            with its GameManager;
//   kEffects the shared effect pool and the weapons' impact effects;
//   kUI      the controls, HUD, panels and results of this kind of match
//            (UIInterface/hud/DeathmatchUI or MissionUI).
// The controller takes its mode and level from the map choice in GameConst, so the choice is
// made before the scene loads, as the map screen does.
class MatchScene {
public:
    static constexpr const char* kPlayer = "Player";
    static constexpr const char* kMatch = "Match";
    static constexpr const char* kEffects = "Effects";
    static constexpr const char* kUI = "Match UI";

    // What only matters to somebody watching and touching the match: a run nobody sees (the
    // idle match command) leaves these out (engine::SceneManager::leftOutRoots). The effects
    // belong here: their particles draw from the seeded generator the match plays by.
    static std::vector<std::string> ShownRoots() { return {kEffects, kUI}; }
    // Every root of the match: without them a map scene is the map alone (for looking at it and
    // for testing it).
    static std::vector<std::string> MatchRoots() { return {kPlayer, kMatch, kEffects, kUI}; }

    // What a loaded scene holds of its match; null for each part it lacks.
    struct Parts {
        MapInfo* map = nullptr;
        FPSPlayer* player = nullptr;
        // The object carrying the match controller (and the GameManager).
        engine::GameObject* controller = nullptr;
        engine::GameObject* ui = nullptr;
    };
    static Parts Find(engine::Scene& scene);

    // The objects carrying the scene's results panel (a MatchFinishPanel) and its weapon
    // chooser (a MatchWeaponChooser), inactive ones too; null when the scene has none: what the
    // controllers and the GameManager take when their content leaves rt_Finish and
    // weaponChooseInGame empty, so a scene without its UI still runs.
    static engine::GameObject* ResultsPanel(engine::Scene& scene);
    static engine::GameObject* WeaponChooser(engine::Scene& scene);

    // The first T on the scene's objects, inactive ones too, in the order of the roots.
    template <class T>
    static T* FindInScene(engine::Scene& scene) {
        for (engine::GameObject* root : scene.Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
};
