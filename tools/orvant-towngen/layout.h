#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "vecops.h"

namespace towngen {

// The water level the viewer returns the river to.
constexpr float kWaterLevel = 4.228f;

struct MapSpot {
    int keyX = 0, keyY = 0;  // position on the overlay map
    P3 position;             // where the viewer is moved to
};

enum class Surface { Bank, Quay, Street, Grass };

struct House {
    P2 centre, along;  // along: unit vector of the street front
    float length = 8, depth = 7, base = 0, top = 0;
    int floors = 2;
    bool modern = false;
    int plaster = 0;  // which plaster colour
};

struct Bridge {
    P2 from, to;  // deck ends, on the quays
    float fromHeight = 0, toHeight = 0;
    float deckHeightAt(float s) const;  // deck top, s in [0, 1]
};

struct Prop {
    P2 position, facing;
};

// Everything the generator decides about one edition's town before any geometry is made: the map
// spots, the river, the ground, the street network and where houses, bridges and props stand.
struct TownLayout {
    TownEdition edition = TownEdition::XIV;
    std::vector<MapSpot> spots;
    P3 start{-2.6701577f, 12.0f, -53.80211f};
    std::vector<P2> river;
    float riverHalfWidth = 8, quayOuter = 16, blendOuter = 41, quayLevel = 5.4f;
    float floodLevel1 = 6.6f, floodLevel2 = 8.6f;
    float streetHalfWidth = 3, squareRadius = 11;
    P2 minCorner, maxCorner;
    std::vector<P2> controlPoints;
    std::vector<float> controlHeights;
    std::vector<std::pair<int, int>> streets;  // indices into controlPoints
    std::vector<House> houses;
    std::vector<Bridge> bridges;
    std::vector<Prop> benches, lamps;
    P2 marker1, marker2;
    unsigned seed = 1;

    float ground(float x, float z) const;
    float riverDistance(const P2& p) const;
    // +1 or -1: the side of the river the point is on.
    int riverSide(const P2& p) const;
    float streetDistance(const P2& p) const;
    Surface surfaceAt(const P2& p) const;
    bool onBridge(const P2& p) const;
};

TownLayout makeLayout(TownEdition edition, TownSize size, unsigned seed);
std::string editionFolder(TownEdition edition);  // "secxiv" / "secxxilite"
std::string editionSuffix(TownEdition edition);  // "XIV" / "XXI"

}  // namespace towngen
