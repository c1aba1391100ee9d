/*
 * Checks matrices through the points and vectors they transform, within float tolerances.
 */
#include <gtest/gtest.h>

#include "base/math.h"

using Engine::Matrix4x4;
using Engine::Vector3;

TEST(Matrix, InverseUndoesTranslateRotateScale) {
    // Unequal scales and a turn about each axis expose an inverse that undoes the steps in the
    // wrong order.
    const Matrix4x4 m = Matrix4x4::TRS({3, -2, 1}, {10, 20, 30}, {2, 0.5f, 1.5f});
    const Vector3 p{0.25f, 4, -7};
    const Vector3 back = m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
}

TEST(Matrix, RotationAboutZTurnsXIntoY) {
    // Angles are in degrees: (cos 90, sin 90) is (0, 1).
    const Vector3 v = Matrix4x4::TRS({}, {0, 0, 90}, Vector3::One()).MultiplyVector({1, 0, 0});
    EXPECT_NEAR(v.x, 0.0f, 1e-6);
    EXPECT_NEAR(v.y, 1.0f, 1e-6);
}
