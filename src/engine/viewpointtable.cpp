#include "engine/viewpointtable.h"

namespace zelvanor {

namespace {

struct Entry {
    int x;
    int y;
    math::Vec3 position;
};

const Entry kXivEntries[] = {
    {811, 165, {-260.323f, 13.1f, -122.69263f}},    {604, 164, {-151.39908f, 14.6f, -93.58798f}},
    {383, 170, {-2.6701577f, 13.527f, -53.80211f}}, {354, 150, {37.58929f, 17.8f, -49.603535f}},
    {295, 177, {60.585346f, 20.1f, -73.91209f}},    {163, 167, {138.50511f, 38.0f, -88.584465f}},
    {80, 149, {188.12778f, 39.6f, -47.13319f}},     {58, 116, {211.21234f, 41.0f, 38.800846f}},
    {102, 98, {196.6883f, 35.5f, 97.99624f}},       {248, 66, {97.471306f, 33.6f, 200.40938f}},
    {360, 80, {12.873599f, 24.4f, 184.32808f}},     {421, 102, {-49.05366f, 17.1f, 110.63754f}},
    {385, 131, {-10.4f, 18.0f, 27.551f}},
};

const Entry kXxiLiteEntries[] = {
    {168, 202, {-260.323f, 13.1f, -122.69263f}},   {109, 143, {-151.39908f, 12.6f, -93.58798f}},
    {96, 104, {18.191307f, 13.55f, -37.93713f}},   {198, 106, {-34.851116f, 12.5f, 13.998104f}},
    {343, 97, {-91.455086f, 11.75f, 121.463684f}}, {438, 93, {-142.11137f, 9.75f, 195.94366f}},
    {595, 86, {-244.05011f, 12.0f, 322.8127f}},    {922, 91, {-453.96484f, 12.1f, 512.5134f}},
};

template <std::size_t N>
ViewpointTable tableFrom(const Entry (&entries)[N]) {
    ViewpointTable table;
    for (const Entry& entry : entries) table[{entry.x, entry.y}] = entry.position;
    return table;
}

}  // namespace

ViewpointTable viewpointTableOf(Edition edition) {
    return edition == Edition::XIV ? tableFrom(kXivEntries) : tableFrom(kXxiLiteEntries);
}

}  // namespace zelvanor
