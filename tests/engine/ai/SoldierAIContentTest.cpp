/*
 * Builds game objects from JSON templates and checks that fields, references between parts and
 * registration with the AI come out as written. A template goes through one helper that
 * instantiates it in a test world under a fixed name; the cases then read the components back,
 * partly after a step has let the behaviour start. Refused values must raise a content error that
 * names both the field and the template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SoldierAIFixture.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/ai/WaypointGroup.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"

using namespace engine;
using json = nlohmann::json;
using aitest::AIWorld;

namespace {

// The path serves as a label here, since the template comes from memory; the test of refused
// values looks for it in the error text.
GameObject* Build(AIWorld& w, const json& tmpl) {
    return PrefabLoader::Instantiate(tmpl, "templates/test/Bot", w.world.ActiveScene(), nullptr, nullptr,
                                     nullptr);
}

json BotTemplate() {
    return json::parse(R"({
        "name": "Bot", "layer": 13,
        "components": [
            {"type": "NavMeshAgent", "speed": 3},
            {"type": "TargetRecord", "teamId": 0, "combatantId": 4, "aimHeight": 1.1},
            {"type": "SoldierGun", "shooterId": 4, "muzzle": "Gun/Muzzle", "clipSize": 20, "rateOfFire": 10,
             "projectile": "templates/projectiles/BotBullet"},
            {"type": "SoldierAI", "skill": 0.8, "fieldOfView": 110, "grenades": 2, "grenadeProjectile": "frag"}
        ],
        "children": [{"name": "Gun", "position": [0.2, 1.4, 0.3], "children": [{"name": "Muzzle", "position": [0, 0, 0.6]}]}]
    })");
}

TEST(SoldierAIContent, ABotTemplateConfiguresItsParts) {
    AIWorld w;
    w.LoadMesh();
    GameObject* bot = Build(w, BotTemplate());
    auto* ai = bot->GetComponent<SoldierAI>();
    auto* gun = bot->GetComponent<SoldierGun>();
    auto* record = bot->GetComponent<TargetRecord>();
    ASSERT_TRUE(ai && gun && record);
    EXPECT_FLOAT_EQ(ai->skill, 0.8f);
    EXPECT_FLOAT_EQ(ai->fieldOfView, 110.f);
    EXPECT_EQ(ai->grenadeProjectile, "frag");
    EXPECT_EQ(record->combatantId, 4);
    // The SoldierAI part of the template has no ids of its own: these two match the TargetRecord
    // beside it, with combatantId 4 and teamId 0.
    EXPECT_EQ(ai->CombatantId(), 4);
    EXPECT_EQ(ai->Faction(), 0);
    EXPECT_TRUE(record->isRegistered());
    EXPECT_EQ(gun->projectile, "templates/projectiles/BotBullet");
    ASSERT_NE(gun->muzzle, nullptr);
    EXPECT_EQ(gun->muzzle->gameObject().name, "Muzzle");
    // The bot stands unturned at the origin, so the offsets add up: 0.3 for the gun plus 0.6 for
    // the muzzle.
    EXPECT_NEAR(gun->MuzzlePosition().z, 0.9f, 1e-4f);
    w.Step();
    EXPECT_EQ(gun->bulletsLeft(), 20);
}

struct BadField {
    const char* type;
    const char* field;
    json value;
};

// Besides values out of range, the rows cover a misspelt field, a name the component does not have
// and a word where a number belongs, so a typing slip in a template is reported instead of
// ignored.
TEST(SoldierAIContent, BadValuesAreRefusedNamingTheField) {
    const std::vector<BadField> cases = {
        {"SoldierAI", "skill", 1.5},
        {"SoldierAI", "fieldOfView", 0},
        {"SoldierAI", "reactionTimeMin", 2},
        {"SoldierAI", "skil", 0.5},
        {"SoldierGun", "clipSize", 0},
        {"SoldierGun", "burstMin", 9},
        {"SoldierGun", "rateOfFire", "fast"},
        {"ZombieAI", "firstWaypoint", -1},
        {"ZombieAI", "attackRange", 0},
        {"TargetRecord", "team", 1},
        {"FirstPersonController", "crouchingHeight", 2.5},
        {"FirstPersonLook", "recoilRecovery", 2},
        {"BodyFall", "restAngle", 120},
    };
    for (const BadField& c : cases) {
        AIWorld w;
        // nlohmann reads the inner list of pairs as an object, giving one component with its type
        // and the field under test. Nothing else is set, so the error can be pinned on this field.
        json t = {{"name", "Thing"}, {"components", json::array({{{"type", c.type}, {c.field, c.value}}})}};
        try {
            Build(w, t);
            ADD_FAILURE() << c.type << "." << c.field << " was accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find("templates/test/Bot"), std::string::npos) << what;
        }
    }
}

TEST(SoldierAIContent, AZombieTemplateFindsItsWaypointGroup) {
    AIWorld w;
    w.LoadMesh();
    GameObject* root = Build(w, json::parse(R"({
        "name": "Spawn",
        "children": [
            {"name": "Walk", "components": [{"type": "WaypointGroup", "loop": false, "waypoints": ["Walk/B", "Walk/A"]}],
             "children": [{"name": "A", "position": [-10, 0, -10]}, {"name": "B", "position": [-5, 0, -10]}]},
            {"name": "Zombie", "position": [-8, 0, -12],
             "components": [{"type": "NavMeshAgent"},
                            {"type": "ZombieAI", "waypointGroup": "Walk", "firstWaypoint": 2, "needBlast": true,
                             "faction": 0}]}
        ]
    })"));
    auto* z = root->transform().Find("Zombie")->gameObject().GetComponent<ZombieAI>();
    ASSERT_NE(z, nullptr);
    ASSERT_NE(z->waypointGroup, nullptr);
    EXPECT_EQ(z->waypointGroup->Count(), 2);
    EXPECT_FALSE(z->waypointGroup->loop);
    // The order of the waypoints list decides, not that of the children: B is listed first
    // although A is the first child.
    EXPECT_EQ(z->waypointGroup->Point(0), Vector3(-5, 0, -10));
    EXPECT_TRUE(z->needBlast);
    EXPECT_TRUE(w.ai->npcs().IsRegistered(*z));
    w.Step();
    EXPECT_EQ(z->state(), ZombieAI::State::Patrol);
    // The template asks for 2 in a group of two; the zombie is expected at index 1, the last one.
    EXPECT_EQ(z->currentWaypoint(), 1);
}

TEST(SoldierAIContent, APlayerTemplateWiresBodyAndLook) {
    AIWorld w;
    GameObject* player = Build(w, json::parse(R"({
        "name": "Player", "layer": 11, "position": [0, 0.1, 0],
        "components": [
            {"type": "CharacterController", "radius": 0.4, "stepOffset": 0.35},
            {"type": "FirstPersonController", "walkSpeed": 5, "crouchToggle": false},
            {"type": "TargetRecord", "teamId": 1, "combatantId": 0}
        ],
        "children": [{"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 70},
                                                       {"type": "FirstPersonLook", "sensitivity": 3}]}]
    })"));
    auto* fpc = player->GetComponent<FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    ASSERT_NE(fpc->look(), nullptr);
    EXPECT_FLOAT_EQ(fpc->walkSpeed, 5.f);
    EXPECT_FLOAT_EQ(fpc->look()->sensitivity, 3.f);
    EXPECT_FLOAT_EQ(fpc->look()->normalFieldOfView(), 70.f);
    fpc->SetInput({.lookX = 10});
    w.Step();
    // Look input of 10 times the sensitivity of 3 turns the body by 30 degrees, once the step has
    // applied it.
    EXPECT_NEAR(math::ToEuler(player->transform().GetRotation()).y, 30.f, 1e-3f);
}

}  // namespace
