/*
 * Keeps weak entries for the registered combatants and builds a plain pointer list from them on
 * each request, dropping entries whose object is gone.
 */
#include "engine/ai/TargetRegistry.h"

#include <algorithm>

#include "engine/ai/TargetRecord.h"

namespace engine {

void TargetRegistry::Register(TargetRecord& target) {
    if (IsRegistered(target)) return;
    entries_.emplace_back(&target);
}

void TargetRegistry::Unregister(TargetRecord& target) {
    // Matches the stored address, not Get(), so an entry is found even if its reference no longer
    // resolves.
    std::erase_if(entries_, [&](const Ref<TargetRecord>& r) { return r.Address() == &target; });
}

bool TargetRegistry::IsRegistered(const TargetRecord& target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Ref<TargetRecord>& r) { return r.Get() == &target; });
}

void TargetRegistry::Compact() {
    std::erase_if(entries_, [](const Ref<TargetRecord>& r) { return !r; });
    live_.clear();
    for (auto& r : entries_) live_.push_back(r.Get());
}

// The returned list is rebuilt by the next call of this, FindById or Count, so do not call them
// while looping over it.
const std::vector<TargetRecord*>& TargetRegistry::Targets() {
    Compact();
    return live_;
}

TargetRecord* TargetRegistry::FindById(int combatantId) {
    // Negative means no id; without this check, -1 would match the first target that has none.
    if (combatantId < 0) return nullptr;
    for (TargetRecord* t : Targets())
        if (t->combatantId == combatantId) return t;
    return nullptr;
}

int TargetRegistry::Count() {
    return static_cast<int>(Targets().size());
}

void TargetRegistry::Clear() {
    entries_.clear();
    live_.clear();
}

}  // namespace engine
