#pragma once

#include <string>
#include <vector>

#include "layout.h"
#include "meshbuilder.h"

namespace towngen {

// A separately named object of the town (the water plane, the flood markers, the sky).
struct NamedObject {
    std::string name;
    MeshBuilder mesh;
};

float cellSizeFor(TownSize size);

// The ground: one triangle grid over the town, each cell in the material of its surface.
MeshBuilder buildTerrain(const TownLayout& town, float cellSize);
// Houses and bridges.
MeshBuilder buildStructures(const TownLayout& town);
// Street furniture: benches and lamps.
MeshBuilder buildFurniture(const TownLayout& town);
// The objects the viewer finds by name, and the sky: "pPlane1", "cheia1", "cheia2", "skydome".
std::vector<NamedObject> buildNamedObjects(const TownLayout& town);

}  // namespace towngen
