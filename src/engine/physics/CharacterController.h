#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

// An upright capsule moved by code (the player, the bots). It is not simulated: Move sweeps the
// capsule against the non-trigger colliders of the layers its own layer collides with and slides
// along what it meets. Queries and triggers see it like any collider on its object's layer;
// dynamic bodies it walks into are pushed out of its way by the solver.
//
// Move in three passes: up (the upward part of the motion, plus stepOffset when it was grounded
// and moves sideways), sideways (collide and slide, at most four bends; surfaces steeper than
// slopeLimit act as vertical walls so it cannot walk up them), then down (the downward part plus
// the step it took). A landing steeper than slopeLimit after a step is undone and the move
// replayed without the step. The capsule stops skinWidth short of what it hits, so it stands
// skinWidth above the ground.
// At the edges: walking off a ledge leaves it in the air (isGrounded false) until the caller's
// gravity brings it down; a ceiling stops the upward part (kCollidedAbove) and the rest of the
// motion still applies. A capsule that starts overlapping something is pushed out first.
// A move that repeats the last one from where that one ended, with nothing around the capsule
// moved, added or removed since (a player standing still), gives that result again unswept.
class CharacterController : public Collider {
public:
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    // Moves shorter than this are ignored.
    float minMoveDistance = 0.001f;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);

    // Moves by `motion` (world metres) at once, updating the object's position, and returns the
    // sides that touched.
    CollisionFlags Move(const Vector3& motion);
    // Moves by speed x deltaTime sideways plus gravity's fall over the frame; returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The movement actually made by the last Move, per second of that frame.
    Vector3 velocity() const { return velocity_; }

    // Fields: isTrigger, center, radius, height, slopeLimit, stepOffset, skinWidth, minMoveDistance.
    void Configure(ConfigReader& reader) override;

    CharacterController();
    ~CharacterController() override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }
    bool CanJoinBody() const override { return false; }
    bool MovesByCode() const override { return true; }

private:
    struct Pass;
    struct Memo;
    // The swept result when the last move can stand for this one, else null.
    const Memo* Repeat(const Vector3& start, const Vector3& motion, bool allowStep, uint32_t mask);
    void Remember(const Vector3& start, const Vector3& motion, bool allowStep, uint32_t mask,
                  const Vector3& end, int flags);
    Vector3 MoveCapsule(const Vector3& start, const Vector3& motion, bool allowStep, int& flags);
    void PlaceAt(const Vector3& capsuleCenter);

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.f;
    CollisionFlags flags_ = kCollidedNone;
    Vector3 velocity_{0, 0, 0};
    float fallSpeed_ = 0;
    std::unique_ptr<Memo> memo_;
};

}  // namespace engine
