#include "render/shadowcascades.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/case_name.h"

namespace {

using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::fitShadowCascades;
using zelvanor::render::ShadowCascades;
using zelvanor::render::ShadowLookup;
using zelvanor::render::shadowLookup;
using zelvanor::render::worldToShadowTexture;

Mat4 perspective(float fovDegrees, float aspect, float nearest, float farthest) {
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    Mat4 m;
    m.set(0, 0, f / aspect);
    m.set(1, 1, f);
    m.set(2, 2, (farthest + nearest) / (nearest - farthest));
    m.set(3, 2, 2 * farthest * nearest / (nearest - farthest));
    m.set(2, 3, -1);
    m.set(3, 3, 0);
    return m;
}

Mat4 lookAlong(const Vec3& eye, const Vec3& direction) {
    const Vec3 back = Vec3(direction).scale(-1.0f).normalized();
    const Vec3 right = Vec3(0, 1, 0).cross(back).normalized();
    const Vec3 up = back.cross(right);
    Mat4 m;
    const Vec3 rows[] = {right, up, back};
    for (int row = 0; row < 3; ++row) {
        m.set(0, row, rows[row].x);
        m.set(1, row, rows[row].y);
        m.set(2, row, rows[row].z);
        m.set(3, row, -rows[row].dot(eye));
    }
    return m;
}

bool inClipVolume(const Mat4& matrix, Vec3 point) {
    matrix.transformPoint(point);
    return std::fabs(point.x) <= 1.0f && std::fabs(point.y) <= 1.0f && std::fabs(point.z) <= 1.0f;
}

struct ViewCase {
    const char* name;
    Vec3 eye, direction, towardsSun;
    float farthest;
};

class ShadowCascadesTest : public ::testing::TestWithParam<ViewCase> {
protected:
    Mat4 projection() const { return perspective(60, 4.0f / 3, 0.3f, GetParam().farthest); }
    Mat4 view() const { return lookAlong(GetParam().eye, GetParam().direction); }
    ShadowCascades fit() const {
        return fitShadowCascades(projection(), GetParam().eye, GetParam().towardsSun);
    }
};

// Every point up to a cascade's end, whichever way the eye looks, lies in that cascade's depth
// map, and so does whatever stands between it and the sun, up to the caster reach.
TEST_P(ShadowCascadesTest, EachCascadeHoldsItsBallAndWhatCastsIntoIt) {
    const ShadowCascades cascades = fit();
    const Vec3 sunward = GetParam().towardsSun.normalized();
    const Vec3 caster = Vec3(sunward).scale(ShadowCascades::kCasterReach * 0.95f);
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                for (int z = -1; z <= 1; ++z) {
                    if (x == 0 && y == 0 && z == 0) continue;
                    const Vec3 offset = Vec3(x, y, z).normalized().scale(cascades.ends[i] * 0.999f);
                    const Vec3 point = Vec3(GetParam().eye).add(offset);
                    EXPECT_TRUE(inClipVolume(cascades.lightViewProjection[i], point))
                        << "cascade " << i << " towards " << x << " " << y << " " << z;
                    EXPECT_TRUE(
                        inClipVolume(cascades.lightViewProjection[i], Vec3(point).add(caster)))
                        << "caster of cascade " << i << " towards " << x << " " << y << " " << z;
                }
            }
        }
    }
}

TEST_P(ShadowCascadesTest, CascadesGrowOutToTheShadowReach) {
    const ShadowCascades cascades = fit();
    for (int i = 0; i + 1 < ShadowCascades::kCount; ++i) {
        EXPECT_LT(cascades.ends[i], cascades.ends[i + 1]) << i;
    }
    EXPECT_NEAR(cascades.ends.back(), std::min(GetParam().farthest, ShadowCascades::kReach), 0.01f);
    EXPECT_LT(cascades.fadeStart, cascades.ends.back());
}

// A place in eye space finds, through the lookup, the texel the depth pass drew its world point
// into, in the strip of the cascade whose ball holds it, and its distance from the eye.
TEST_P(ShadowCascadesTest, EyePlacesFindTheTexelOfTheirWorldPoint) {
    const ShadowCascades cascades = fit();
    const ShadowLookup lookup = shadowLookup(cascades, view());
    Mat4 eyeToWorld(view());
    eyeToWorld.invert();
    const float texelSize = 1.0f / (ShadowCascades::kMapSize * ShadowCascades::kCount);
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const Vec3 eyePlace(0.5f, -0.3f, -cascades.ends[i] * 0.9f);
        Vec3 wanted(eyePlace);
        eyeToWorld.transformPoint(wanted);
        worldToShadowTexture(cascades, i).transformPoint(wanted);
        Vec3 place(eyePlace);
        lookup.eyeToSun.transformPoint(place);
        EXPECT_NEAR(place.length(), eyePlace.length(), 1e-4f * eyePlace.length()) << i;
        EXPECT_LT(place.dot(place), lookup.endsSquared[i]) << i;
        const Vec3 texel(place.x * lookup.scale[i].x + lookup.offset[i].x,
                         place.y * lookup.scale[i].y + lookup.offset[i].y,
                         place.z * lookup.scale[i].z + lookup.offset[i].z);
        EXPECT_NEAR(texel.x, wanted.x, 0.1f * texelSize) << i;
        EXPECT_NEAR(texel.y, wanted.y, 0.1f * texelSize) << i;
        EXPECT_NEAR(texel.z, wanted.z, 1e-4f) << i;
        EXPECT_GT(texel.x, static_cast<float>(i) / ShadowCascades::kCount) << i;
        EXPECT_LT(texel.x, static_cast<float>(i + 1) / ShadowCascades::kCount) << i;
        EXPECT_GT(texel.z, 0.0f) << i;
        EXPECT_LT(texel.z, 1.0f) << i;
    }
}

// Shadows fade out from the fade start to the last cascade's end.
TEST_P(ShadowCascadesTest, ShadowsFadeOutTowardsTheReach) {
    const ShadowCascades cascades = fit();
    const ShadowLookup lookup = shadowLookup(cascades, view());
    const auto faded = [&](float range) {
        return range * range * lookup.fadeScale + lookup.fadeOffset;
    };
    EXPECT_NEAR(faded(cascades.fadeStart), 0.0f, 1e-4f);
    EXPECT_NEAR(faded(cascades.ends.back()), 1.0f, 1e-4f);
    EXPECT_LT(faded(cascades.fadeStart * 0.5f), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShadowCascadesTest,
    ::testing::Values(ViewCase{"AlongTheStreet", {0, 2, 0}, {0, 0, -1}, {-1, 1, 0}, 10000},
                      ViewCase{
                          "FarFromTheOrigin", {812.4f, 7, -655.1f}, {1, 0, 0}, {-1, 2, 1}, 10000},
                      ViewCase{"TowardsTheSun", {5, 1.7f, 3}, {-1, 0.1f, 0}, {-1, 1, 0}, 10000},
                      ViewCase{"DownFromAbove", {0, 60, 0}, {0.1f, -1, 0.2f}, {-1, 1, 0}, 10000},
                      ViewCase{"SunOverhead", {3, 2, -7}, {1, 0, 1}, {0, 1, 0}, 10000},
                      ViewCase{"ShortSight", {0, 2, 0}, {0, 0, -1}, {-1, 1, 0.5f}, 50}),
    orvant::test::CaseName());

// The depth maps' texels stay where they are in the world as the eye walks: each map moves in
// whole texels, so shadow edges do not crawl.
TEST(ShadowCascadesSteadyTest, MapsMoveInWholeTexels) {
    const Mat4 projection = perspective(60, 4.0f / 3, 0.3f, 10000);
    const Vec3 towardsSun(-1, 1, 0);
    const ShadowCascades here = fitShadowCascades(projection, Vec3(0, 2, 0), towardsSun);
    const ShadowCascades there =
        fitShadowCascades(projection, Vec3(4.123f, 2, -9.377f), towardsSun);
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        Vec3 a(1, 0, -5), b(1, 0, -5);
        here.lightViewProjection[i].transformPoint(a);
        there.lightViewProjection[i].transformPoint(b);
        const float texel = 2.0f / ShadowCascades::kMapSize;
        for (float shift : {(a.x - b.x) / texel, (a.y - b.y) / texel}) {
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "cascade " << i;
        }
    }
}

// Walking, a map is drawn again only when the eye leaves its grid step, a share of the map's
// side: the near map changes now and then, the far one seldom, none at every step.
TEST(ShadowCascadesSteadyTest, WalkingRedrawsAMapOnlyPastItsStep) {
    const Mat4 projection = perspective(60, 4.0f / 3, 0.3f, 10000);
    const Vec3 towardsSun(-1, 1, 0.3f);
    constexpr int kSteps = 400;
    constexpr float kStride = 0.05f;
    ShadowCascades previous = fitShadowCascades(projection, Vec3(0, 2, 0), towardsSun);
    int changes[ShadowCascades::kCount] = {};
    for (int step = 1; step <= kSteps; ++step) {
        const Vec3 eye(step * kStride * 0.6f, 2, -step * kStride * 0.8f);
        const ShadowCascades now = fitShadowCascades(projection, eye, towardsSun);
        for (int i = 0; i < ShadowCascades::kCount; ++i) {
            if (!now.lightViewProjection[i].equals(previous.lightViewProjection[i], 0)) {
                ++changes[i];
            }
        }
        previous = now;
    }
    const float walked = kSteps * kStride;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        // One step is 2/7 of the cascade's end; the walk crosses at most that many steps on each
        // of the sun's three axes.
        const float step = previous.ends[i] * 2 / 7;
        EXPECT_LE(changes[i], 3 * (static_cast<int>(walked / step) + 1)) << "cascade " << i;
    }
    EXPECT_GT(changes[0], 0);
}

}  // namespace
