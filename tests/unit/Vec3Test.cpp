#include <gtest/gtest.h>

#include <cmath>

#include "common/Vec3.h"

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST(Vec3, ArithmeticLeavesOperandsAlone) {
    const Vec3 a{1, -2, 3}, b{0.5f, 4, -6};
    ExpectVec(a + b, 1.5f, 2, -3);
    ExpectVec(a - b, 0.5f, -6, 9);
    ExpectVec(-a, -1, 2, -3);
    ExpectVec(a * 2.5f, 2.5f, -5, 7.5f);
    ExpectVec(a / 4.0f, 0.25f, -0.5f, 0.75f);
    ExpectVec(a - 1.0f, 0, -3, 2);
    ExpectVec(Vec3::Product(a, b), 0.5f, -8, -18);
    EXPECT_FLOAT_EQ(Vec3::Dot(a, b), 0.5f - 8 - 18);
    ExpectVec(a, 1, -2, 3);
    ExpectVec(b, 0.5f, 4, -6);
    // Members that are never assigned start at (1, 1, 1), also inside other aggregates.
    struct Holder {
        Vec3 v;
    } h;
    ExpectVec(h.v, 1, 1, 1);
}

TEST(Vec3, CrossIsRightHandedAndOrthogonal) {
    ExpectVec(Vec3::Cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    ExpectVec(Vec3::Cross({0, 1, 0}, {1, 0, 0}), 0, 0, -1);
    const Vec3 a{2, -1, 0.5f}, b{-3, 4, 1};
    const Vec3 c = Vec3::Cross(a, b);
    EXPECT_NEAR(Vec3::Dot(c, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(c, b), 0.0f, 1e-5f);
}

TEST(Vec3, NormalizedAndReflected) {
    const Vec3 n = Vec3::Normalized({3, 0, -4});
    ExpectVec(n, 0.6f, 0, -0.8f);
    EXPECT_FLOAT_EQ(Vec3::Length(n), 1.0f);
    // Reflection keeps the tangential part, flips the normal part and returns a unit vector.
    const Vec3 r = Vec3::Reflected({1, 2, -3}, {0, 0, 1});
    const float len = std::sqrt(14.0f);
    ExpectVec(r, 1 / len, 2 / len, 3 / len);
    // A direction inside the plane only gets normalised.
    ExpectVec(Vec3::Reflected({0, 5, 0}, {1, 0, 0}), 0, 1, 0);
    // Straight into the plane comes straight back.
    ExpectVec(Vec3::Reflected({0, -2, 0}, {0, 1, 0}), 0, 1, 0);
}
