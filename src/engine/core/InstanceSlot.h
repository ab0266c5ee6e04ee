#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Instances.h"
#include "engine/core/Object.h"

namespace engine {

// The class-wide instance of a run-wide service: an observer of an object that someone else
// owns (a component on its scene object, the settings store the app opened). Declared as a
// class-wide field, for example
//     static inline engine::InstanceSlot<GameController> instance;
// it reads like the plain pointer it replaces: `instance->Foo()`, `if (instance)`,
// `instance == this`, `GameController* c = instance`.
//
// Guarantees:
// - Set and SetIfEmpty are the only ways in. A component sets its slot in the hook its rules
//   name (usually Awake) and clears it in OnDestroy with Clear(this).
// - Clear(object) empties the slot only while it still holds that object, so a second instance
//   going away never clears the first.
// - For an engine Object the slot reads as null once the object is deleted, even if nobody
//   cleared it: it never hands out a dangling pointer. An object that Destroy() has only marked
//   still reads until its OnDestroy clears the slot at the end of the frame.
// - Instances::ResetAll empties it.
// - It is constant-initialized, so it is usable from any static initializer.
//
// Main thread only.
template <class T>
class InstanceSlot final : public Instances::Entry {
public:
    constexpr InstanceSlot() = default;

    // Holds `object` from now on, in place of whatever it held; null empties it.
    void Set(T* object) {
        if (object) Enter();
        ptr_ = object;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (object) {
                const Object* watched = object;
                alive_ = watched->alive_;
            } else {
                alive_.reset();
            }
        }
    }

    // Takes `object` only when the slot is empty, so the first instance created stays the one.
    // True when the slot holds `object` afterwards.
    bool SetIfEmpty(T* object) {
        if (T* held = Get()) return held == object;
        Set(object);
        return true;
    }

    // Empties the slot when it holds `object`; true when it did.
    bool Clear(const T* object) {
        if (!ptr_ || ptr_ != object) return false;
        Set(nullptr);
        return true;
    }

    T* Get() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (!ptr_) return nullptr;
            const auto alive = alive_.lock();
            return alive && *alive ? ptr_ : nullptr;
        } else {
            return ptr_;
        }
    }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }

private:
    void ResetToStart() override { Set(nullptr); }

    T* ptr_ = nullptr;
    // The liveness token of an engine Object; unused for other types.
    std::weak_ptr<bool> alive_;
};

}  // namespace engine
