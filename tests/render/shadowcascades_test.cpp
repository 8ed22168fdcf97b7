#include "render/shadowcascades.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/case_name.h"

namespace {

using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::eyeToShadowTexture;
using zelvanor::render::fitShadowCascades;
using zelvanor::render::ShadowCascades;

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

// The world point at eye distance `distance` through window corner (x, y) in [-1, 1].
Vec3 viewPoint(const Mat4& projection, const Mat4& view, float x, float y, float distance) {
    Mat4 inverse(projection);
    inverse.invert();
    Vec3 point(x, y, -1);
    inverse.transformPoint(point);
    point.scale(distance / -point.z);
    Mat4 toWorld(view);
    toWorld.invert();
    toWorld.transformPoint(point);
    return point;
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
        return fitShadowCascades(projection(), view(), GetParam().towardsSun);
    }
};

// Every point of the view up to a cascade's end lies in that cascade's depth map, and so does
// whatever stands between it and the sun, up to the caster reach.
TEST_P(ShadowCascadesTest, EachCascadeHoldsItsSliceAndWhatCastsIntoIt) {
    const ShadowCascades cascades = fit();
    const Vec3 sunward = GetParam().towardsSun.normalized();
    float start = 0.3f;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        for (float distance : {start, (start + cascades.ends[i]) / 2, cascades.ends[i]}) {
            for (auto [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                const Vec3 point = viewPoint(projection(), view(), x, y, distance);
                EXPECT_TRUE(inClipVolume(cascades.lightViewProjection[i], point))
                    << "cascade " << i << " at " << distance;
                const Vec3 caster = Vec3(sunward).scale(ShadowCascades::kCasterReach * 0.95f);
                EXPECT_TRUE(inClipVolume(cascades.lightViewProjection[i], Vec3(point).add(caster)))
                    << "caster of cascade " << i << " at " << distance;
            }
        }
        start = cascades.ends[i];
    }
}

TEST_P(ShadowCascadesTest, CascadesGrowOutToTheShadowReach) {
    const ShadowCascades cascades = fit();
    EXPECT_LT(cascades.ends[0], cascades.ends[1]);
    EXPECT_LT(cascades.ends[1], cascades.ends[2]);
    EXPECT_NEAR(cascades.ends[2], std::min(GetParam().farthest, ShadowCascades::kReach), 0.01f);
    EXPECT_LT(cascades.fadeStart, cascades.ends[2]);
}

// A point seen in a cascade lands in that cascade's strip of the shared texture, its depth
// within [0, 1].
TEST_P(ShadowCascadesTest, EyePointsLandInTheirCascadesStrip) {
    const ShadowCascades cascades = fit();
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        Vec3 eye(0.5f, -0.3f, -cascades.ends[i] * 0.9f);
        eyeToShadowTexture(cascades, i, view()).transformPoint(eye);
        EXPECT_GT(eye.x, static_cast<float>(i) / ShadowCascades::kCount) << i;
        EXPECT_LT(eye.x, static_cast<float>(i + 1) / ShadowCascades::kCount) << i;
        EXPECT_GT(eye.z, 0.0f);
        EXPECT_LT(eye.z, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShadowCascadesTest,
    ::testing::Values(ViewCase{"AlongTheStreet", {0, 2, 0}, {0, 0, -1}, {-1, 1, 0}, 10000},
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
    const ShadowCascades here =
        fitShadowCascades(projection, lookAlong(Vec3(0, 2, 0), Vec3(0, 0, -1)), towardsSun);
    const ShadowCascades there = fitShadowCascades(
        projection, lookAlong(Vec3(0.123f, 2, -0.377f), Vec3(0.05f, 0, -1)), towardsSun);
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

}  // namespace
