#pragma once

#include <memory>

#include "engine/core/Instances.h"

namespace engine {

// A plain run-wide service that owns its one object and creates it on first use (the event bus,
// the profile accessor, the ad network stand-in, ...). Declared as a class-wide field and
// defined in the class's .cpp with the factory that may use the class's private constructor:
//     engine::LazyInstance<ArchiveData> ArchiveData::instance{[] { return ...; }};
//
// Guarantees: Get() always returns an object, making it with the factory when there is none.
// Instances::ResetAll destroys the object, so the next Get() starts a fresh one as at program
// start: references taken from Get() must not be kept across a reset. The object otherwise lives
// until the program ends. The holder is constant-initialized, so Get() works from any static
// initializer.
//
// Main thread only.
template <class T>
class LazyInstance final : public Instances::Entry {
public:
    using Factory = std::unique_ptr<T> (*)();

    constexpr explicit LazyInstance(Factory factory) : factory_(factory) {}

    T& Get() {
        if (!object_) {
            Enter();
            object_ = factory_();
        }
        return *object_;
    }

private:
    void ResetToStart() override { object_.reset(); }

    Factory factory_;
    std::unique_ptr<T> object_;
};

}  // namespace engine
