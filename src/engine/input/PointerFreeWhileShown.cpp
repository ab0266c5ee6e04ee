/*
 * Places a hold on the current touch kit when the component is enabled, under its own address, and
 * withdraws it when disabled.
 */
#include "engine/input/PointerFreeWhileShown.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/TouchKit.h"

namespace engine {

REGISTER_COMPONENT(PointerFreeWhileShown);

void PointerFreeWhileShown::OnEnable() {
    if (TouchKit* kit = TouchKit::Current()) kit->HoldPointerFree(this);
}

void PointerFreeWhileShown::OnDisable() {
    if (TouchKit* kit = TouchKit::Current()) kit->ReleasePointerHold(this);
}

}  // namespace engine
