/*
 * Keeps the currently attached deathmatch, mission and kill counter, and forwards combat's
 * questions and reports to them. Each kind has one file-wide slot pairing the interface pointer
 * with a reference to the owning component, and the public calls read the slot anew each time
 * instead of caching a side. Where both controllers could answer, the deathmatch is tried first.
 */
#include "combat/MatchLink.h"

#include <charconv>

#include "engine/core/Object.h"

namespace {

// One attached side and the component whose lifetime bounds it.
template <class Side>
struct Slot {
    // Side is a plain interface pointer that cannot tell whether its object still exists, so this
    // reference to the same component is what Get checks.
    engine::Ref<engine::Component> owner;
    Side* side = nullptr;

    void Set(engine::Component& o, Side& s) {
        owner = &o;
        side = &s;
    }
    void Clear(const Side& s) {
        // A newly attached side may already have replaced the one now detaching; if B attached
        // after A, A's late Detach must leave B in place.
        if (side != &s) return;
        owner.Reset();
        side = nullptr;
    }
    // Yields null once the owner is gone, even if Detach was not called.
    Side* Get() const { return owner ? side : nullptr; }
};

Slot<MatchLink::Deathmatch> deathmatchSlot;
Slot<MatchLink::Mission> missionSlot;
Slot<MatchLink::KillCounter> counterSlot;

MatchLink::Deathmatch* AttachedDeathmatch() {
    return deathmatchSlot.Get();
}

MatchLink::Mission* AttachedMission() {
    return missionSlot.Get();
}

}  // namespace

// Both arguments are the same object, seen once as a component and once as its interface; the
// template Attach passes it twice.
void MatchLink::AttachSide(engine::Component& owner, Deathmatch& side) {
    deathmatchSlot.Set(owner, side);
}

void MatchLink::AttachSide(engine::Component& owner, Mission& side) {
    missionSlot.Set(owner, side);
}

void MatchLink::AttachSide(engine::Component& owner, KillCounter& side) {
    counterSlot.Set(owner, side);
}

void MatchLink::Detach(const Deathmatch& side) {
    deathmatchSlot.Clear(side);
}

void MatchLink::Detach(const Mission& side) {
    missionSlot.Clear(side);
}

void MatchLink::Detach(const KillCounter& side) {
    counterSlot.Clear(side);
}

bool MatchLink::IsDeathmatch() {
    return AttachedDeathmatch() != nullptr;
}

bool MatchLink::IsTeamMatch() {
    // Fetched once and tested before use, so without a deathmatch the answer is false.
    Deathmatch* c = AttachedDeathmatch();
    return c && c->IsTeamMatch();
}

bool MatchLink::IsMission() {
    return AttachedMission() != nullptr;
}

bool MatchLink::IsZombieMission() {
    Mission* c = AttachedMission();
    return c && c->IsZombieMission();
}

bool MatchLink::InPlay() {
    // An attached deathmatch decides alone: if it is not in play, the mission is not asked.
    if (Deathmatch* c = AttachedDeathmatch()) return c->InPlay();
    if (Mission* c = AttachedMission()) return c->InPlay();
    return true;
}

engine::GameObject* MatchLink::CombatantBody(int id) {
    Deathmatch* c = AttachedDeathmatch();
    return c ? c->CombatantBody(id) : nullptr;
}

std::string MatchLink::CombatantName(int id) {
    Deathmatch* c = AttachedDeathmatch();
    return c ? c->CombatantName(id) : std::string();
}

int MatchLink::CombatantIdOf(const std::string& name) {
    int id = -1;
    // The whole name must be a number that fits an int: "12" gives 12, while "12a", "Bot12", "-3",
    // an empty name and an overflowing number give -1.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (ec != std::errc() || end != name.data() + name.size() || id < 0) return -1;
    return id;
}

void MatchLink::ReportDeathmatchDeath(int dierId, int killerId, int killType) {
    if (Deathmatch* c = AttachedDeathmatch()) c->OnEnemyDeath(dierId, killerId, killType);
}

void MatchLink::ReportMissionDeath() {
    if (Mission* c = AttachedMission()) c->OnEnemyDeath();
}

bool MatchLink::RespawnPlayer() {
    // Only one controller gets the request, so the player is not revived twice when both are
    // attached.
    if (Deathmatch* c = AttachedDeathmatch()) {
        c->RespawnPlayer();
        return true;
    }
    if (Mission* c = AttachedMission()) {
        c->RespawnPlayer();
        return true;
    }
    return false;
}

int MatchLink::RemainingEnemies() {
    Mission* c = AttachedMission();
    // Here -1 means no mission, which keeps it apart from 0, a mission with no enemies left.
    return c ? c->GetRemainEnemy() : -1;
}

void MatchLink::CountKill() {
    if (KillCounter* counter = counterSlot.Get()) counter->CountKill();
}

float MatchLink::EnemyHealthAdd() {
    if (Deathmatch* c = AttachedDeathmatch()) return c->EnemyHealthAdd();
    if (Mission* c = AttachedMission()) return c->EnemyHealthAdd();
    return 0;
}
