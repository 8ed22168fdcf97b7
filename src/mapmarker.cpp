#include "mapmarker.h"

#include <cmath>

namespace orvant {

namespace {

// The map spots' keys count from the menu panel's edge, 10 pixels into the window.
constexpr double kKeyOffsetX = 10.0;

double determinant(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cramer's rule on the 3 x 3 normal equations of the least-squares fit.
void solve(const double m[3][3], const double right[3], double out[3]) {
    const double whole = determinant(m);
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) replaced[i][j] = j == column ? right[i] : m[i][j];
        }
        out[column] = determinant(replaced) / whole;
    }
}

}  // namespace

MapProjection MapProjection::fit(const zelvanor::ViewpointTable& spots) {
    MapProjection projection;
    double normal[3][3] = {}, towardsX[3] = {}, towardsY[3] = {};
    for (const auto& [key, spot] : spots) {
        const double v[3] = {spot.position.x, spot.position.z, 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) normal[i][j] += v[i] * v[j];
            towardsX[i] += v[i] * (key.first + kKeyOffsetX);
            towardsY[i] += v[i] * key.second;
        }
    }
    // Relative to the spread of the points, so that a town's size does not matter.
    const double scale = normal[0][0] * normal[1][1] * normal[2][2];
    if (spots.size() < 3 || scale <= 0.0 || std::fabs(determinant(normal)) < 1e-9 * scale) {
        return projection;
    }
    solve(normal, towardsX, projection.row[0]);
    solve(normal, towardsY, projection.row[1]);
    projection.valid = true;
    return projection;
}

void MapProjection::toMap(float worldX, float worldZ, float& mapX, float& mapY) const {
    mapX = static_cast<float>(row[0][0] * worldX + row[0][1] * worldZ + row[0][2]);
    mapY = static_cast<float>(row[1][0] * worldX + row[1][1] * worldZ + row[1][2]);
}

void MapProjection::directionToMap(float worldX, float worldZ, float& mapX, float& mapY) const {
    const double x = row[0][0] * worldX + row[0][1] * worldZ;
    const double y = row[1][0] * worldX + row[1][1] * worldZ;
    const double length = std::hypot(x, y);
    mapX = length > 0.0 ? static_cast<float>(x / length) : 0.0f;
    mapY = length > 0.0 ? static_cast<float>(y / length) : 0.0f;
}

std::vector<float> markerArrow(float x, float y, float directionX, float directionY, float length) {
    // The tip leads by two thirds of the length; the two back corners spread half a length.
    const float sideX = -directionY, sideY = directionX;
    const float tip = length * 2.0f / 3.0f, back = length / 3.0f, half = length / 2.0f;
    return {x + directionX * tip,
            y + directionY * tip,
            x - directionX * back + sideX * half,
            y - directionY * back + sideY * half,
            x - directionX * back - sideX * half,
            y - directionY * back - sideY * half};
}

}  // namespace orvant
