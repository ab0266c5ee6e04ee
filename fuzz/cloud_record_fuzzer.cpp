#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzTargets.h"

namespace {
// Never destroyed: the run-wide registry it clears itself from is gone by the time statics die.
engine::SettingsStore* g_store = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/skirmish-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_store = engine::SettingsStore::Open(std::string(folder) + "/profile.db").release();
    engine::SettingsStore::SetCurrent(g_store);
    engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Emptied first, so nothing one input stored carries over into the next.
    g_store->DeleteAll();
    fuzz::CheckCloudInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
