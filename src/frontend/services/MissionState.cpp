/*
 * Keeps one file-wide slot that pairs the mission controller with a reference to its owning
 * component; both queries reach the controller only through that reference's check.
 */
#include "frontend/services/MissionState.h"

#include "engine/core/Object.h"

namespace {

struct Attached {
    engine::Ref<engine::Component> owner;
    MissionState::Controller* controller = nullptr;

    MissionState::Controller* Get() const { return owner ? controller : nullptr; }
};

Attached attached;

}  // namespace

void MissionState::AttachController(engine::Component& owner, Controller& controller) {
    attached.owner = &owner;
    attached.controller = &controller;
}

void MissionState::Detach(const Controller& controller) {
    // When a newer controller has already attached, the earlier one's late detach must leave that
    // entry alone.
    if (attached.controller != &controller) return;
    attached.owner.Reset();
    attached.controller = nullptr;
}

bool MissionState::IsMission() {
    return attached.Get() != nullptr;
}

bool MissionState::InPlay() {
    const Controller* c = attached.Get();
    return c && c->InPlay();
}
