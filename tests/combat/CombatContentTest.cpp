/*
 * Loads small templates written in the test through PrefabLoader and checks both outcomes: bad
 * fields raise a ContentError that tells an author where to look, and good ones arrive in the
 * components with the right types and values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BotIdentity.h"
#include "combat/HitBoxInfo.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

using namespace engine;

// Mistakes in character and effect templates stop loading with the file, the object, the field
// and what is wrong.
TEST(CombatContent, BadFieldsAreRefusedWithTheirReason) {
    struct Case {
        const char* component;
        const char* field;
        const char* reason;
    };
    // Each entry breaks a single field, so the reason in the message can only come from that
    // field. The two kind entries cover an unknown word and a value that is not text; both must
    // give the same reason.
    const std::vector<Case> cases = {
        {R"({ "type": "BotIdentity", "teamId": 2 })", "teamId", "must be 1 (side 1), 0 (side 2) or -1"},
        {R"({ "type": "BotIdentity", "kind": "Robot" })", "kind", "expected \"Soldier\" or \"Zombie\""},
        {R"({ "type": "BotIdentity", "kind": 1 })", "kind", "expected \"Soldier\" or \"Zombie\""},
        {R"({ "type": "HitBoxInfo", "damageMultiplier": 0 })", "damageMultiplier", "must be above 0"},
        {R"({ "type": "HitBoxInfo", "headShotClip": "Sounds/Nowhere/Shot" })", "headShotClip", "not found"},
        {R"({ "type": "FloatingText", "characterHeight": -1 })", "characterHeight", "must be above 0"},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The inner braces make "components" an array holding just this one component.
        nlohmann::json tmpl = {{"name", "Thing"}, {"components", {nlohmann::json::parse(c.component)}}};
        try {
            PrefabLoader::Instantiate(tmpl, "thing.json", world.ActiveScene(), nullptr, nullptr, nullptr);
            // Reached only if loading raised nothing, which means the bad value was taken.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The message is searched for each part separately, so its wording and order may
            // change as long as file, object, field and reason are all in it.
            const std::string what = e.what();
            for (const char* part : {"thing.json", "Thing", c.field, c.reason})
                EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
        }
    }
}

// The default overlays are needed here because the head shot clip is a real sound that has to be
// found. They are cleared again at the end, as they outlive the World.
TEST(CombatContent, CharacterDataReadsItsFields) {
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    World world;
    nlohmann::json tmpl = nlohmann::json::parse(R"({ "name": "Head", "components": [
        { "type": "BotIdentity", "teamId": 0, "displayColor": "#ff0000", "kind": "Zombie" },
        { "type": "HitBoxInfo", "location": "Head", "damageMultiplier": 3,
          "headShotClip": "Sounds/Announcer/HeadShot" } ] })");
    GameObject* head =
        PrefabLoader::Instantiate(tmpl, "head.json", world.ActiveScene(), nullptr, nullptr, nullptr);
    auto* id = head->GetComponent<BotIdentity>();
    // Team 0 is side 2, not a missing value; no side is -1.
    EXPECT_EQ(id->teamId, BotIdentity::kSide2Team);
    EXPECT_EQ(id->kind, BotKind::Zombie);
    // A colour of six hex digits carries no alpha, so it comes out opaque.
    EXPECT_EQ(id->displayColor, (Color{1, 0, 0, 1}));
    auto* box = head->GetComponent<HitBoxInfo>();
    EXPECT_TRUE(box->IsHead());
    ASSERT_NE(box->headShotClip, nullptr);
    // The clip's name is the last part of its path, without the folders.
    EXPECT_EQ(box->headShotClip->name(), "HeadShot");
    Resources::ClearOverlays();
}
