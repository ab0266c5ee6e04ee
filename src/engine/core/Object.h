#pragma once

#include <memory>

namespace engine {

// Base of scene objects and components: carries the liveness token that Ref<T> watches, so a
// reference kept by game code reads as null once its target is destroyed (never dangles).
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    bool IsAlive() const { return *alive_ && !destroyed_; }
    // True from the moment Destroy was called (the object still exists until the frame ends).
    bool IsDestroyed() const { return destroyed_; }

protected:
    void MarkDestroyed() { destroyed_ = true; }

private:
    template <class T>
    friend class Ref;
    template <class T>
    friend class InstanceSlot;
    std::shared_ptr<bool> alive_;
    bool destroyed_ = false;
};

// Observer pointer to an engine Object: null once the target is destroyed (or marked for it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* obj = p;
            alive_ = obj->alive_;
        } else {
            alive_.reset();
        }
    }
    T* Get() const {
        if (!ptr_) return nullptr;
        auto a = alive_.lock();
        if (!a || !*a) return nullptr;
        const Object* obj = ptr_;
        return obj->IsDestroyed() ? nullptr : ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // The raw address regardless of liveness: for identity checks only, never dereference.
    T* Address() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace engine
