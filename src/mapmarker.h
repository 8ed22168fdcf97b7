#pragma once

#include <vector>

#include "engine/viewpointtable.h"

namespace orvant {

// The map's pixels as an affine image of the ground plane, fitted to the map spots: each spot's
// key is where its world position is drawn. Positions are in the overlay's layout pixels.
class MapProjection {
public:
    // Invalid when the spots are fewer than three or all on one line.
    static MapProjection fit(const zelvanor::ViewpointTable& spots);

    bool isValid() const { return valid; }
    void toMap(float worldX, float worldZ, float& mapX, float& mapY) const;
    // A ground direction turned onto the map, of unit length (0, 0 for none).
    void directionToMap(float worldX, float worldZ, float& mapX, float& mapY) const;

private:
    bool valid = false;
    double row[2][3] = {};
};

// "You are here": an arrow of the given length centred on (x, y), pointing along the unit
// direction; three points (x, y) of one triangle.
std::vector<float> markerArrow(float x, float y, float directionX, float directionY, float length);

// The map's part of the unfolded menu bar, in layout pixels: the marker stays inside it.
constexpr float kMapLeft = 10.0f;
constexpr float kMapRight = 1018.0f;
constexpr float kMapBottom = 289.0f;

}  // namespace orvant
