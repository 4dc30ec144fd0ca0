/*
 * Implements the quaternion operations: conversion to and from an angle about z, rotation of a
 * vector, composition and blending. Angles are degrees outside and radians inside.
 */
#include "engine/math.hpp"

#include <numbers>

namespace Platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::FromEulerZ(float degrees) {
    // A quaternion stores half the angle: 90 degrees gives z and w of about 0.707 each.
    float half = degrees * kDegToRad * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

float Quat::EulerZ() const {
    float siny = 2.0f * (w * z + x * y);
    float cosy = 1.0f - 2.0f * (y * y + z * z);
    float degrees = std::atan2(siny, cosy) / kDegToRad;
    // atan2 can return -180 as well as 180 for the same half turn; this maps it to 180.
    return degrees <= -180.0f ? degrees + 360.0f : degrees;
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// The product applies b first, then a, so the order of operands matters.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the dot product is negative avoids the long
    // way round.
    if (dot < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0)
        return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace Platform
