/*
 * Provides the plain value types for positions, rotations and colours, along with their arithmetic
 * and interpolation. Operands are passed by value and results are new objects, so no operator
 * changes its inputs. The interpolations all limit t to the range 0 to 1.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Platform {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Multiplies component by component, not as a dot product: (2, 3) * (4, 5) is (8, 15).
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// Unit quaternion; rotations on the 2D table are about z, but the type is general.
struct Quat {
    // The defaults form the identity rotation, which is why Identity can return an empty
    // initialiser.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat Identity() { return {}; }
    static Quat FromEulerZ(float degrees);
    float EulerZ() const;  // degrees in (-180, 180]
    // Negating the vector part gives the inverse only at unit length; a quaternion of another
    // length would also need dividing by its squared length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const;
    friend Quat operator*(Quat a, Quat b);
    friend bool operator==(Quat, Quat) = default;
};

struct Color {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

inline float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
// Never extrapolates: from 10 to 20, t = 0.25 gives 12.5 and t = 1.5 gives 20.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Normalised linear interpolation, taking the shorter way round.
Quat Nlerp(Quat a, Quat b, float t);

}  // namespace Platform
