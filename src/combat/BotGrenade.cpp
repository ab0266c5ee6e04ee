/*
 * Carries a thrown grenade from its creation to its blast. Throw instantiates the template, stamps
 * the thrower's id and launches the body; Update waits out the fuse counted from OnEnable, then
 * spawns the explosion, hands it the same id and destroys the grenade. Contacts in between only
 * take speed away.
 */
#include "combat/BotGrenade.h"

#include "combat/BotExplosion.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(BotGrenade);

void BotGrenade::Configure(ConfigReader& r) {
    r.Field("fuseTime", fuseTime);
    r.Field("explosion", explosion);
    if (fuseTime < 0) r.Fail("fuseTime", "must not be negative");
    if (explosion.empty()) r.Fail("explosion", "must name the blast template");
}

void BotGrenade::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
}

void BotGrenade::OnEnable() {
    // The fuse counts from each activation, so a grenade that is enabled again gets its full
    // fuseTime.
    startTime_ = Time::time();
    exploded_ = false;
}

void BotGrenade::Update() {
    if (exploded_ || Time::time() - startTime_ < fuseTime) return;
    exploded_ = true;
    if (GameObject* blast = Instantiate(explosion, transform().GetPosition(), Quaternion(1, 0, 0, 0)))
        if (auto* e = blast->GetComponent<BotExplosion>()) e->targetId = targetId;
    engine::Destroy(&gameObject());
}

void BotGrenade::OnCollisionEnter(const Collision& collision) {
    if (!body_ || !collision.gameObject || collision.gameObject->layer() != LayerTable::kDefaultLayer) return;
    // Each new contact halves the velocity and keeps its direction: 12 becomes 6, then 3 on the
    // second touch.
    body_->SetVelocity(body_->velocity() * 0.5f);
}

GameObject* BotGrenade::Throw(const std::string& path, int id, const Vector3& origin,
                              const Vector3& velocity) {
    GameObject* go = Instantiate(path, origin, Quaternion(1, 0, 0, 0));
    if (!go) return nullptr;
    auto* grenade = go->GetComponent<BotGrenade>();
    // Without the component nothing would ever run the fuse, so the stray object is removed and
    // the caller gets null.
    if (!grenade) {
        Log::Error("{}: a bot grenade needs a BotGrenade component", path);
        engine::Destroy(go);
        return nullptr;
    }
    grenade->targetId = id;
    if (auto* body = go->GetComponent<Rigidbody>()) body->SetVelocity(velocity);
    return go;
}
