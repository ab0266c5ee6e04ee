#pragma once

#include <string>
#include <vector>

#include "tools/replay/Recording.h"

namespace engine {
class SettingsStore;
}

// The whole profile store as a recording keeps it, put back into another store, and what a
// match changed in it.
class StoreDump {
public:
    static std::vector<Recording::StoredValue> Take(const engine::SettingsStore& store);
    // In one grouped commit, into a store that should hold nothing else. False when the store
    // refused the commit.
    static bool Restore(engine::SettingsStore& store, const std::vector<Recording::StoredValue>& values);
    // "key: before -> after" a line, in key order, for every key whose value changed ("(unset)"
    // for one absent on a side). The machine's own render choices are left out: a window measures
    // and stores them on its first frames, which is no part of a match.
    static std::string Changes(const std::vector<Recording::StoredValue>& before,
                               const std::vector<Recording::StoredValue>& after);
    static bool IsMachineChoice(const std::string& key);
};
