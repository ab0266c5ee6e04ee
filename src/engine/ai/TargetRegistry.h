#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class TargetRecord;

// The combatants agents may target, in the order they registered. Entries whose object is
// gone drop out by themselves.
class TargetRegistry {
public:
    // Registering twice keeps one entry.
    void Register(TargetRecord& target);
    void Unregister(TargetRecord& target);
    bool IsRegistered(const TargetRecord& target) const;

    // The live registered targets.
    const std::vector<TargetRecord*>& Targets();
    // The registered target with this combatant id; null when none.
    TargetRecord* FindById(int combatantId);
    int Count();
    void Clear();

private:
    void Compact();

    std::vector<Ref<TargetRecord>> entries_;
    std::vector<TargetRecord*> live_;
};

}  // namespace engine
