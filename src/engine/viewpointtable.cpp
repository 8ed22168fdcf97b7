/*
 * Builds a map from pixel to viewpoint out of one of two fixed arrays, picked by edition, and
 * turns a heading in degrees into a direction vector. Each call of viewpointTableOf fills a new
 * map that belongs to the caller, so changing it leaves the arrays as they are.
 */
#include "engine/viewpointtable.h"

#include <cmath>

namespace zelvanor {

namespace {

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// Each spot looks down the street to its nearest neighbour; the start's spot as the visit starts.
struct Entry {
    int x;
    int y;
    math::Vec3 position;
    float heading;
};

const Entry kXivEntries[] = {
    {811, 165, {-260.323f, 13.1f, -122.69263f}, 75},
    {604, 164, {-151.39908f, 14.6f, -93.58798f}, -105},
    {383, 170, {-2.6701577f, 13.527f, -53.80211f}, 180},
    {354, 150, {37.58929f, 17.8f, -49.603535f}, 137},
    {295, 177, {60.585346f, 20.1f, -73.91209f}, -43},
    {163, 167, {138.50511f, 38.0f, -88.584465f}, 50},
    {80, 149, {188.12778f, 39.6f, -47.13319f}, -130},
    {58, 116, {211.21234f, 41.0f, 38.800846f}, -14},
    {102, 98, {196.6883f, 35.5f, 97.99624f}, 166},
    {248, 66, {97.471306f, 33.6f, 200.40938f}, -101},
    {360, 80, {12.873599f, 24.4f, 184.32808f}, 79},
    {421, 102, {-49.05366f, 17.1f, 110.63754f}, 155},
    {385, 131, {-10.4f, 18.0f, 27.551f}, 175},
};

const Entry kXxiLiteEntries[] = {
    {168, 202, {-260.323f, 13.1f, -122.69263f}, 75},
    {109, 143, {-151.39908f, 12.6f, -93.58798f}, -105},
    {96, 104, {18.191307f, 13.55f, -37.93713f}, -46},
    {198, 106, {-34.851116f, 12.5f, 13.998104f}, 134},
    {343, 97, {-91.455086f, 11.75f, 121.463684f}, -34},
    {438, 93, {-142.11137f, 9.75f, 195.94366f}, 146},
    {595, 86, {-244.05011f, 12.0f, 322.8127f}, 141},
    {922, 91, {-453.96484f, 12.1f, 512.5134f}, 132},
};

template <std::size_t N>
ViewpointTable tableFrom(const Entry (&entries)[N]) {
    ViewpointTable table;
    // Filling by key orders the spots whatever their order in the array; a pixel listed twice
    // would keep its later entry.
    for (const Entry& entry : entries)
        table[{entry.x, entry.y}] = Viewpoint{entry.position, entry.heading};
    return table;
}

}  // namespace

math::Vec3 Viewpoint::direction() const {
    const float radians = heading * kRadiansPerDegree;
    // Sine goes to x and cosine to z because the heading starts at +z: 75 degrees gives about
    // (0.966, 0, 0.259) and -105 the exact opposite, so the first two XIV spots face each other.
    return math::Vec3(std::sin(radians), 0.0f, std::cos(radians));
}

ViewpointTable viewpointTableOf(Edition edition) {
    return edition == Edition::XIV ? tableFrom(kXivEntries) : tableFrom(kXxiLiteEntries);
}

}  // namespace zelvanor
