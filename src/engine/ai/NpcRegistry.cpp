/*
 * Keeps the NPCs of a match as weak references and tells removal listeners when a non-ally is
 * unregistered. Register and Unregister are paired by the NPC's identity, and the queries skip
 * references that Get() no longer resolves. Listeners live in a separate list under ids that count
 * up from 1, so Clear and Forget drop members without touching or telling them.
 */
#include "engine/ai/NpcRegistry.h"

#include <algorithm>

#include "engine/ai/AIAgent.h"

namespace engine {

bool NpcRegistry::Register(AIAgent& npc) {
    if (IsRegistered(npc)) return false;
    members_.emplace_back(&npc);
    return true;
}

bool NpcRegistry::Unregister(AIAgent& npc) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Ref<AIAgent>& r) { return r.Address() == &npc; });
    if (it == members_.end()) return false;
    // Erased before anyone is told, so a listener that asks for Count already sees the NPC gone,
    // and unregistering it again from inside a listener returns false instead of telling everyone
    // twice.
    members_.erase(it);
    if (npc.Faction() == kAllyFaction) return true;
    // A copy: a listener may add or remove listeners.
    std::vector<Listener> listeners = listeners_;
    // Walking the copy means a listener removed during this round is still called in it, and one
    // added waits for the next removal.
    for (auto& l : listeners) {
        if (l.owned && !l.owner) continue;
        l.fn(npc);
    }
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    return true;
}

void NpcRegistry::Forget(AIAgent& npc) {
    std::erase_if(members_, [&](const Ref<AIAgent>& r) { return r.Address() == &npc; });
}

bool NpcRegistry::IsRegistered(const AIAgent& npc) const {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Ref<AIAgent>& r) { return r.Get() == &npc; });
}

int NpcRegistry::AddRemovalListener(RemovalListener listener) {
    listeners_.push_back({nextListener_, false, {}, std::move(listener)});
    return nextListener_++;
}

int NpcRegistry::AddRemovalListener(Component* owner, RemovalListener listener) {
    listeners_.push_back({nextListener_, true, Ref<Component>(owner), std::move(listener)});
    return nextListener_++;
}

void NpcRegistry::RemoveRemovalListener(int id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

std::vector<AIAgent*> NpcRegistry::Members() const {
    std::vector<AIAgent*> out;
    for (auto& r : members_)
        if (AIAgent* a = r.Get()) out.push_back(a);
    return out;
}

int NpcRegistry::Count() const {
    return static_cast<int>(Members().size());
}

int NpcRegistry::CountOfFaction(int faction) const {
    int n = 0;
    for (AIAgent* a : Members())
        if (a->Faction() == faction) ++n;
    return n;
}

void NpcRegistry::Clear() {
    members_.clear();
}

}  // namespace engine
