#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, YawNinetyTurnsForwardIntoRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, LookRotationAlongXHasYawNinety) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0});
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Each row: Euler angles, a vector, where it ends up (worked out by hand).
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{90, 0, 0}, Vector3::forward(), {0, -1, 0}},  // pitch down: +Z into -Y
        {{0, 0, 90}, Vector3::right(), {0, 1, 0}},     // roll: +X into +Y
        {{0, -90, 0}, Vector3::forward(), {-1, 0, 0}},
        // z first (X into Y), then x (Y into Z), then y (Z into X): +X ends on +X.
        {{90, 90, 90}, Vector3::right(), {1, 0, 0}},
        // z (Y into -X), x (-X stays), y (-X into +Z).
        {{90, 90, 90}, Vector3::up(), {0, 0, 1}},
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
    ExpectNear(Quaternion::Euler(-30, 0, 0).eulerAngles(), {330, 0, 0}, 1e-3f);
    ExpectNear(Quaternion::Euler(20, 400, 10).eulerAngles(), {20, 40, 10}, 1e-3f);
}

TEST(Quaternion, LerpIsNormalisedClampedAndShortest) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-5f);
    ExpectNear(half.eulerAngles(), {0, 45, 0}, 1e-3f);
    ExpectNear(Quaternion::Lerp(a, b, 2.0f).eulerAngles(), {0, 90, 0}, 1e-3f);
    ExpectNear(Quaternion::Lerp(a, b, -1.0f).eulerAngles(), {0, 0, 0}, 1e-3f);
    // From yaw 350 to yaw 10 goes through 0, not through 180.
    Quaternion mid = Quaternion::Lerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f);
    EXPECT_LT(Quaternion::Angle(mid, Quaternion::identity()), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
}

TEST(Quaternion, LookRotationKeepsUpAndFacesTheDirection) {
    for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 1, 1}, Vector3{-2, 0, 3}}) {
        Quaternion q = Quaternion::LookRotation(dir);
        ExpectNear(q * Vector3::forward(), dir.normalized());
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-4f) << "no roll";
    }
    ExpectNear(Quaternion::LookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Matrix4x4, TrsMatchesTheTransformOrderAndInverts) {
    Quaternion r = Quaternion::Euler(0, 90, 0);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, {2, 2, 2});
    // Scale, then rotate (+Z into +X), then translate.
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint({3, 2, 3}), {0, 0, 1});
    ExpectNear(Quaternion::FromMatrix(Matrix4x4::Rotate(r)).eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(Color, ParsesHexWithAndWithoutAlpha) {
    EXPECT_EQ(Color::FromHex("#FF0000"), (Color{1, 0, 0, 1}));
    auto c = Color::FromHex("#00000080");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->a, 128.0f / 255.0f, 1e-6f);
    for (const char* bad : {"", "#12345", "FF0000", "#GG0000"}) EXPECT_FALSE(Color::FromHex(bad)) << bad;
}
