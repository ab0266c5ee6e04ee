#include "engine/core/Instances.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {

// The latest entered entry; the list runs from it to the earliest. A plain pointer, so it is
// valid from before the first static initializer to after the last static destructor.
Instances::Entry* g_latest = nullptr;

}  // namespace

void Instances::Entry::Enter() {
    if (entered_) return;
    entered_ = true;
    earlier_ = g_latest;
    if (g_latest) g_latest->later_ = this;
    g_latest = this;
}

Instances::Entry::~Entry() {
    if (!entered_) return;
    if (later_) later_->earlier_ = earlier_;
    if (earlier_) earlier_->later_ = later_;
    if (g_latest == this) g_latest = earlier_;
}

void Instances::ResetAll() {
    if (World::HasCurrent())
        throw std::logic_error("the run-wide instances cannot be reset while a world is running");
    for (Entry* entry = g_latest; entry;) {
        Entry* earlier = entry->earlier_;
        entry->ResetToStart();
        entry = earlier;
    }
}

}  // namespace engine
