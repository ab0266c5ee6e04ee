/*
 * Implements the engine's rotation, vector and scalar helpers on top of glm, with angles in
 * degrees at the interface and radians inside. The functions keep no state; SmoothDamp instead
 * hands its velocity back to the caller. Many build on each other: Euler on AngleAxis,
 * RotateTowards on Angle, and the angle helpers on Repeat. Near-zero lengths and rounding past ±1
 * are caught where a division or acos would otherwise give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// The rightmost factor acts first. ToEuler reads its matrix terms for this same order, so the two
// must change together.
Quaternion Euler(const Vector3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

// Negative angles move up a turn: -90 gives 270. The last test turns rounding noise just under a
// full turn into 0, keeping 360 itself out of the result.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 359.9999f) r = 0;
    return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.f, 1.f);
    float x = std::asin(sinX);
    float y, z;
    // Near ±90 degrees of pitch both atan2 arguments shrink towards zero and yaw and roll turn
    // about the same axis. Euler(90, 30, 10) therefore comes back as about (90, 20, 0), the same
    // rotation.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forwardIn);
    Vector3 r = glm::cross(upIn, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in: looking
    // straight up uses kRight.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as the one rotation they are. The dot is the cosine of
    // half the angle, hence the doubling below.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // Turns the step into a fraction of the whole: 30 degrees of a 90-degree gap gives t = 1/3.
    // The cap prevents overshooting.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return a + (b - a) * t;
    Vector3 na = a / la, nb = b / lb;
    float dot = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na, which spans the arc with it. It vanishes for parallel or
    // opposite directions; then the direction stays na and only the length is blended.
    Vector3 rel = nb - na * dot;
    if (glm::length(rel) < 1e-6f) return (na * (la + (lb - la) * t));
    rel = glm::normalize(rel);
    return (na * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-8f) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Floor makes negatives wrap upwards: Repeat(-1, 5) is 4. The clamp absorbs rounding; length must
// not be zero.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Folds a double-length cycle: PingPong(7, 5) gives 5 - |7 - 5| = 3.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}
// Takes the shorter way round: 350 to 10 wraps -340 to 20, while 10 to 350 gives 340, then -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Critically damped spring step; `exp` approximates e^-x. The caller must pass the same velocity
// variable back on each step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

// The tolerance grows with the larger magnitude, about 0.0001 at 100, and is held at 0.000008 for
// magnitudes up to 8.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * (glm::dot(v, normal) / sq);
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

}  // namespace math
}  // namespace engine
