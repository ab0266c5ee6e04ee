/*
 * Passes each libFuzzer input to the catalogue check as text, without copying.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckCatalogueInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
