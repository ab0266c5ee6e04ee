/*
 * Feeds the state of the world into one running 64-bit hash, piece by piece. The order of the
 * pieces is part of the result, so changing what is fed, or when, makes hashes kept in existing
 * recordings differ.
 */
#include "tools/replay/WorldHash.h"

#include <bit>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "match/GameController.h"

namespace {

// FNV-1a: each byte is XORed in before the multiplication, which wraps at 64 bits.
class Fnv {
public:
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ull;
    }
    void U64(std::uint64_t v) { Bytes(&v, sizeof v); }
    // Hashes the exact bits, widened to eight bytes, so 0 and -0 differ and there is no tolerance
    // for rounding.
    void F32(float f) { U64(std::bit_cast<std::uint32_t>(f)); }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// Walks depth first, parent before children, in the order Children gives. An inactive object ends
// its whole branch, while an active one without a collider or controller adds nothing itself but
// still has its children visited.
void Visit(engine::Transform& t, Fnv& h) {
    engine::GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    if (g.GetComponent<engine::Collider>() || g.GetComponent<engine::CharacterController>()) {
        h.Text(g.name);
        const engine::Vector3 p = t.GetPosition();
        const engine::Quaternion q = t.GetRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.F32(f);
    }
    for (engine::Transform* child : t.Children()) Visit(*child, h);
}

}  // namespace

std::uint64_t WorldHash::Of(engine::World& world) {
    Fnv h;
    h.U64(engine::Random::Peek());
    h.U64(std::bit_cast<std::uint64_t>(engine::Time::timeAsDouble()));
    for (engine::GameObject* root : world.ActiveScene().Roots()) Visit(root->transform(), h);
    // Without a game controller the scoreboard is left out, and the hash is made of the rest
    // alone.
    if (GameController* c = GameController::instance)
        for (const PlayerData& p : c->all_players) {
            h.U64(static_cast<std::uint64_t>(p.kills));
            h.U64(static_cast<std::uint64_t>(p.deaths));
        }
    return h.value();
}
