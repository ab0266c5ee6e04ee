/*
 * Checks the character templates against what the combat code expects of them: side, kind, layer,
 * tags, hit boxes, and the parts of the player's body. Most bot tests walk kSides, let Models turn
 * a path prefix into the templates that exist, and make each one in the test world, so a newly
 * added model is covered without touching the tests. Box looks up a hit location by child name,
 * and Shoot finds by raycast what a bullet would meet first. The player tests compare two template
 * files as JSON and then look at the built objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TemplateFixture.h"
#include "combat/BotIdentity.h"
#include "combat/GameLayers.h"
#include "combat/HitBoxInfo.h"
#include "combat/PlayerWeapons.h"
#include "controls_hud/InputControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// One family of templates, picked by path prefix, with what every model in it must carry. A new
// family needs only a new row in kSides.
struct Side {
    const char* prefix;
    int atLeast;
    int teamId;
    BotKind kind;
    const char* hitTag;
};

// The lists the match controllers draw from: 3 allies from a half of the first list and 4
// enemies from a half of the second, so 6 and 8 at least; 5 solo opponents.
const std::vector<Side> kSides = {
    {"templates/bots/Soldier_Good_", 6, BotIdentity::kSide1Team, BotKind::Soldier, GameLayers::kHitBoxTag},
    {"templates/bots/Soldier_Bad_", 8, BotIdentity::kSide2Team, BotKind::Soldier, GameLayers::kHitBoxTag},
    {"templates/bots/Solo_", 5, BotIdentity::kNoTeam, BotKind::Soldier, GameLayers::kHitBoxTag},
    {"templates/zombies/Zombie_", 5, BotIdentity::kSide2Team, BotKind::Zombie, GameLayers::kFleshTag},
};

// These are both the names of the model's child objects and the values expected in
// HitBoxInfo::location.
const std::vector<std::string> kLocations = {"Head", "Torso", "Pelvis", "ArmL", "ArmR", "LegL", "LegR"};

class CharacterTemplates : public TemplateWorld {
protected:
    // Lists the folder, which is the prefix up to its last slash, and keeps the paths that start
    // with the prefix. For "templates/bots/Soldier_Good_" the folder is "templates/bots", which
    // holds the Soldier_Bad_ and Solo_ models too, hence the filter. An empty result would let the
    // loops of the other tests pass without checking anything; the minimum counts in the first
    // test guard against that.
    std::vector<std::string> Models(const Side& side) {
        std::vector<std::string> out;
        for (const std::string& path :
             TemplatesIn(std::string(side.prefix).substr(0, std::string(side.prefix).rfind('/'))))
            if (path.rfind(side.prefix, 0) == 0) out.push_back(path);
        return out;
    }
    // Null both when the child is missing and when it has no HitBoxInfo. The hit location test
    // asserts that neither happens; the shooting test uses the result directly.
    static HitBoxInfo* Box(GameObject* model, const std::string& location) {
        Transform* t = model->transform().Find(location);
        return t ? t->gameObject().GetComponent<HitBoxInfo>() : nullptr;
    }
    // What a shot from `from` towards `to` hits first on the characters layer.
    static HitBoxInfo* Shoot(const Vector3& from, const Vector3& to) {
        RaycastHit hit;
        // The layer is an index, so it is shifted into a bit mask. Only the characters layer is
        // searched, up to 50 m.
        if (!Physics::Raycast(from, to - from, hit, 50, 1 << GameLayers::Get().characters)) return nullptr;
        // Null as well when the collider that was hit has no HitBoxInfo, so a null result does not
        // always mean a miss.
        return hit.gameObject->GetComponent<HitBoxInfo>();
    }
};

}  // namespace

TEST_F(CharacterTemplates, EachListHoldsEnoughModelsOfItsSideAndKind) {
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.prefix);
        const std::vector<std::string> models = Models(side);
        EXPECT_GE(static_cast<int>(models.size()), side.atLeast);
        for (const std::string& path : models) {
            GameObject* model = Make(path);
            auto* id = model->GetComponent<BotIdentity>();
            // Fatal, because the identity is read through the pointer next.
            ASSERT_NE(id, nullptr) << path;
            EXPECT_EQ(id->teamId, side.teamId) << path;
            EXPECT_EQ(id->kind, side.kind) << path;
            EXPECT_EQ(model->layer(), GameLayers::Get().characters) << path;
        }
    }
}

// The friendly test of the health code, in an 8-player team match (ids 0-3 with the player)
// and a 6-player solo match (everyone for himself).
TEST(BotIdentitySides, TeamIdsMatchTheSideTheModelFightsOn) {
    struct Case {
        int teamId;
        int combatants;
        std::vector<int> friends;
    };
    const std::vector<Case> cases = {
        {BotIdentity::kSide1Team, 8, {0, 1, 2, 3}},
        {BotIdentity::kSide2Team, 8, {4, 5, 6, 7}},
        {BotIdentity::kNoTeam, 6, {}},
    };
    for (const Case& c : cases) {
        // Needs no world: the answer depends only on the team id, the other's id and the number of
        // combatants.
        BotIdentity id;
        id.teamId = c.teamId;
        for (int other = 0; other < c.combatants; ++other) {
            // For side 1 of 8, id 3 is expected to be a friend and id 4 not. The empty list of the
            // solo case makes every id a stranger.
            const bool expected = std::find(c.friends.begin(), c.friends.end(), other) != c.friends.end();
            EXPECT_EQ(id.IsOnSideOf(other, c.combatants), expected)
                << "team " << c.teamId << ", combatant " << other;
        }
    }
}

TEST_F(CharacterTemplates, EveryModelHasSolidHitLocationsWithOneTripleDamageHead) {
    for (const Side& side : kSides) {
        for (const std::string& path : Models(side)) {
            SCOPED_TRACE(path);
            GameObject* model = Make(path);
            int heads = 0;
            for (const std::string& location : kLocations) {
                HitBoxInfo* box = Box(model, location);
                ASSERT_NE(box, nullptr) << location;
                GameObject& obj = box->gameObject();
                EXPECT_EQ(box->location, location);
                EXPECT_EQ(obj.tag, side.hitTag) << location;
                EXPECT_EQ(obj.layer(), GameLayers::Get().characters) << location;
                auto* collider = obj.GetComponent<BoxCollider>();
                ASSERT_NE(collider, nullptr) << location;
                // Blasts reach only solid colliders.
                EXPECT_FALSE(collider->isTrigger()) << location;
                // A multiplier of zero would make a part that stops shots and takes no harm.
                EXPECT_GT(box->damageMultiplier, 0) << location;
                // Counted by IsHead over all locations, so a second part that claims to be a head
                // fails the count of one; the check after it makes sure that the one is the part
                // named Head.
                if (box->IsHead()) ++heads;
            }
            EXPECT_EQ(heads, 1);
            EXPECT_TRUE(Box(model, "Head")->IsHead());
            EXPECT_EQ(Box(model, "Head")->damageMultiplier, 3.0f);
            // Only zombies must bring a head shot sound; soldiers are not checked for it.
            if (side.kind == BotKind::Zombie) {
                EXPECT_NE(Box(model, "Head")->headShotClip, nullptr);
            }
        }
    }
}

// A shot at the middle of any hit location, from in front, lands on that location: nothing
// else of the model (arms, rifle, gear) shields it. The head is reached from behind and the
// side too.
TEST_F(CharacterTemplates, ShotsAtABodyPartHitThatPart) {
    // Kept outside both loops, so the 4 m spacing runs on from one family to the next and no two
    // models share a place.
    float x = 0;
    for (const Side& side : kSides) {
        for (const std::string& path : Models(side)) {
            SCOPED_TRACE(path);
            // Side by side, 4 m apart, facing -z: shots along z never reach a neighbour.
            GameObject* model = Make(path, Vector3(x += 4, 0, 0), math::Euler(0, 180, 0));
            Frames(1);
            // The model is turned by 180 degrees, so its front is -z and the shots below fly
            // towards +z. Taking the directions from the transform keeps them right if the turn
            // changes.
            const Vector3 front = model->transform().Forward();
            const Vector3 right = model->transform().Right();
            // Pelvis and the arms are not aimed at. The loop variable is a copy because the list
            // holds plain C strings, each converted to a string.
            for (const std::string location : {"Head", "Torso", "LegL", "LegR"}) {
                HitBoxInfo* box = Box(model, location);
                auto* collider = box->gameObject().GetComponent<BoxCollider>();
                // The collider's centre is local to the hit box and may be offset from its origin,
                // so it is taken to world space before it is aimed at.
                const Vector3 centre = box->transform().TransformPoint(collider->center());
                HitBoxInfo* hit = Shoot(centre + front * 6.f, centre);
                ASSERT_NE(hit, nullptr) << location;
                EXPECT_EQ(hit->location, location);
            }
            HitBoxInfo* head = Box(model, "Head");
            const Vector3 headCentre = head->transform().GetPosition();
            // Start points behind the head and on either side of it. At 1.5 m a side shot starts
            // in the gap between models, 2.5 m short of the neighbour's middle.
            for (const Vector3& dir : {-front, right, -right}) {
                HitBoxInfo* hit = Shoot(headCentre + dir * 1.5f, headCentre);
                ASSERT_NE(hit, nullptr);
                EXPECT_TRUE(hit->IsHead()) << hit->location;
            }
        }
    }
}

TEST_F(CharacterTemplates, TheExplodingZombieStandsOutFromTheOthers) {
    GameObject* boom = Make("templates/zombies/Zombie_Exploding");
    GameObject* plain = Make("templates/zombies/Zombie_0", Vector3(3, 0, 0));
    // Width in the world: the box's own size times the model's scale, so a model may be bloated by
    // either. A box 0.5 wide on a model scaled by 1.2 counts as 0.6.
    auto torsoWidth = [](GameObject* z) {
        return z->transform().Find("Torso")->gameObject().GetComponent<BoxCollider>()->size().x *
               z->transform().GetLossyScale().x;
    };
    EXPECT_GT(torsoWidth(boom), 1.3f * torsoWidth(plain)) << "bloated";
    EXPECT_NE(boom->transform().Find("Gas"), nullptr) << "leaks gas";
    EXPECT_EQ(plain->transform().Find("Gas"), nullptr);
}

// The player of the match scenes is that same body, written out again with what a match adds:
// the two files must not drift apart.
TEST_F(CharacterTemplates, TheMatchPlayerIsThePlayerBodyWithItsInputRecordAndWeaponsInHand) {
    // A copy of its own, which the test then strips step by step of what a match adds, until it
    // must equal the plain body.
    nlohmann::json match = Resources::LoadJson("templates/player/MatchPlayer");
    nlohmann::json body = Resources::LoadJson("templates/player/Player");
    nlohmann::json& components = match["components"];
    // The size is unsigned, so with fewer than two components the index size() - 2 would wrap
    // round.
    ASSERT_GE(components.size(), 2u);
    // The two additions must be the last components, in this order and without further fields.
    EXPECT_EQ(components[components.size() - 2], nlohmann::json({{"type", "InputControl"}}));
    EXPECT_EQ(components[components.size() - 1], nlohmann::json({{"type", "PlayerInputLink"}}));
    components.erase(components.end() - 2, components.end());
    // The first child of the first child, which is Main Camera/WeaponRoot in the built object
    // below.
    nlohmann::json& weaponRoot = match["children"][0]["children"][0];
    EXPECT_EQ(weaponRoot["children"],
              nlohmann::json::parse(R"([{"template": "templates/player/WeaponRack"}])"));
    // The key itself is removed, so the weapon root in the plain body must have no "children"
    // entry, not even an empty list.
    weaponRoot.erase("children");
    // The comments may differ between the files; erasing a key that is absent does nothing.
    match.erase("comment");
    body.erase("comment");
    // The order of keys within an object does not matter to this comparison, the order of
    // components and children does.
    EXPECT_EQ(match, body) << "templates/player/MatchPlayer differs from templates/player/Player";

    GameObject* player = Make("templates/player/MatchPlayer");
    Transform* root = player->transform().Find("Main Camera/WeaponRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->gameObject().GetComponentInChildren<PlayerWeapons>(true), nullptr)
        << "the rack in his hands";
    EXPECT_NE(player->GetComponent<InputControl>(), nullptr);
}

TEST_F(CharacterTemplates, PlayerBodyIsACapsuleWithEyesAndAWeaponRoot) {
    GameObject* player = Make("templates/player/Player");
    EXPECT_EQ(player->tag, GameLayers::kPlayerTag);
    EXPECT_EQ(player->layer(), GameLayers::Get().player);
    auto* capsule = player->GetComponent<CharacterController>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger());
    Transform* eyes = player->transform().Find("Main Camera");
    ASSERT_NE(eyes, nullptr);
    EXPECT_GE(eyes->GetLocalPosition().y, 1.6f);
    EXPECT_LE(eyes->GetLocalPosition().y, 1.7f);
    // Centre plus half the height is the top of the capsule: a centre at 0.9 and a height of 1.8
    // would put it at 1.8.
    EXPECT_LE(eyes->GetLocalPosition().y, capsule->center().y + capsule->height() / 2)
        << "eyes inside the body";
    ASSERT_NE(eyes->gameObject().GetComponent<Camera>(), nullptr);
    EXPECT_NE(eyes->gameObject().GetComponent<AudioListener>(), nullptr);
    EXPECT_EQ(Camera::main(), eyes->gameObject().GetComponent<Camera>()) << "the view the game looks through";
    EXPECT_NE(player->transform().Find("Main Camera/WeaponRoot"), nullptr);
}
