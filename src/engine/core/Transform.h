#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived from the parent chain and cached; any local change invalidates the subtree's cache.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return owner_; }

    Vector3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void SetForward(const Vector3& f);

    const Matrix4& LocalToWorldMatrix() const;
    // Changes whenever the world pose may have changed (own or a parent's local values, the
    // parent): equal values mean the same world pose, so a reader that syncs to it can skip.
    unsigned long long poseVersion() const { return poseVersion_; }
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Moves by `delta` in world space (or in own axes when `self` is true).
    void Translate(const Vector3& delta, bool self = true);
    // Rotates by Euler degrees around own axes (or world axes when `self` is false).
    void Rotate(const Vector3& eulerDegrees, bool self = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = math::kUp);

    Transform* GetParent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    // A null parent makes the object a root of its scene. Cycles are refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Root();
    bool IsChildOf(const Transform* other) const;
    // Direct child path "A/B/C" (names of children at each level); null when absent.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Scene;
    void Invalidate();
    void DetachFromParent();

    GameObject& owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.f};
    mutable bool dirty_ = true;
    unsigned long long poseVersion_ = 1;
};

}  // namespace engine
