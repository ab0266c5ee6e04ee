#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class ConfigReader;
class Collider;
struct Collision;

// Base of every behaviour attached to a GameObject.
//
// Hook order for one component:
//   Awake      once, when the object is first active (for content: after the whole template or
//              scene was created and its references resolved; other components exist).
//   OnEnable   each time it becomes active and enabled (right after Awake the first time).
//   Start      once, before its first FixedUpdate or Update.
//   FixedUpdate every physics step, before the physics world steps.
//   Update     every frame; then routines resume; then LateUpdate.
//   OnDisable  when it stops being active and enabled (also before OnDestroy).
//   OnDestroy  once, at the end of the frame in which it was destroyed (only if it was awoken).
// Contact and trigger hooks run after each physics step.
// Within a phase, components run in the order they were added to their scene.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Reads configured fields from content; starts from the class defaults. Unknown fields are
    // refused by the loader, so every field this reads is documented by the code itself.
    virtual void Configure(ConfigReader&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks' own versions do nothing but note that the class keeps them, so the scene
    // stops calling them (most components of a scene only draw or hold data).
    virtual void FixedUpdate() { keptHooks_ |= kKeptFixedUpdate; }
    virtual void Update() { keptHooks_ |= kKeptUpdate; }
    virtual void LateUpdate() { keptHooks_ |= kKeptLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Runs `routine` at once up to its first wait. It stops when this component is disabled or
    // destroyed. Returns an id for StopRoutine; on a component that is not active and enabled the
    // routine does not start (a debug line says so) and the id is empty.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    // Calls `fn` after `delay` game seconds and then every `interval` seconds until stopped.
    RoutineId StartRepeating(float delay, float interval, std::function<void()> fn);
    // Calls `fn` once after `delay` game seconds.
    RoutineId Invoke(float delay, std::function<void()> fn);

private:
    friend class GameObject;
    friend class Scene;
    Routine RepeatRoutine(float delay, float interval, std::function<void()> fn);
    Routine InvokeRoutine(float delay, std::function<void()> fn);

    GameObject* owner_ = nullptr;
    std::vector<RoutineId> routines_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    static constexpr unsigned char kKeptFixedUpdate = 1, kKeptUpdate = 2, kKeptLateUpdate = 4;
    unsigned char keptHooks_ = 0;
    int sceneIndex_ = -1;
};

}  // namespace engine
