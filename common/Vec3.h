#pragma once

#include <cmath>

// Three floats by value. A default-constructed vector is (1, 1, 1).
struct Vec3 {
    float x = 1.0f;
    float y = 1.0f;
    float z = 1.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec3 operator+(const Vec3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vec3 operator-(const Vec3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-(float s) const { return {x - s, y - s, z - s}; }

    static constexpr Vec3 Product(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr float Dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static float Length(const Vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    // The zero vector has no direction; it normalizes to itself so a resting ball stays at rest.
    static Vec3 Normalized(const Vec3& a) {
        const float len = Length(a);
        if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
        return a / len;
    }
    // Unit direction of v mirrored about the plane with unit normal n.
    static Vec3 Reflected(const Vec3& v, const Vec3& n) {
        return Normalized(v + n * (-2.0f * Dot(v, n)));
    }
};
