#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AIAgent;
class Component;

// The NPCs of a match (zombies and the like) with their factions. Unregistering an NPC that is
// not an ally (faction other than kAllyFaction) tells the removal listeners, once per NPC: that
// is how a mission counts its dead. Forget drops an NPC without telling anyone (it left the
// match without dying, e.g. its scene unloaded).
class NpcRegistry {
public:
    static constexpr int kAllyFaction = 1;
    using RemovalListener = std::function<void(AIAgent&)>;

    // False when it was registered already.
    bool Register(AIAgent& npc);
    // False when it was not registered (nothing is told then).
    bool Unregister(AIAgent& npc);
    void Forget(AIAgent& npc);
    bool IsRegistered(const AIAgent& npc) const;

    int AddRemovalListener(RemovalListener listener);
    // Dropped by itself once `owner` is destroyed.
    int AddRemovalListener(Component* owner, RemovalListener listener);
    void RemoveRemovalListener(int id);

    // Live registered NPCs, and how many are of `faction`.
    std::vector<AIAgent*> Members() const;
    int Count() const;
    int CountOfFaction(int faction) const;
    void Clear();

private:
    struct Listener {
        int id = 0;
        bool owned = false;
        Ref<Component> owner;
        RemovalListener fn;
    };
    std::vector<Ref<AIAgent>> members_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
