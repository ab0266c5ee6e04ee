/*
 * Reads a stored switch strictly: 0 or 2 both count as off.
 */
#include "frontend/services/AudioSwitch.h"

#include "engine/storage/SettingsStore.h"

bool AudioSwitch::IsOn(const engine::SettingsStore& store, const char* key) {
    return store.GetInt(key, 1) == 1;
}
