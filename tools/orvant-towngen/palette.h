#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace towngen {

// What a surface is made of; each edition names a material (and its texture) for every role.
enum class Role {
    Grass,
    Bank,
    Street,
    Quay,
    Wall,
    WallOchre,
    Roof,
    Window,
    Grate,
    Door,
    Bench,
    Water,
    Sky,
    Marker,
    Iron,
    Concrete,
    Count
};

struct MaterialRecipe {
    std::string name;     // the material name, which decides how the viewer draws it
    std::string texture;  // texture file name in the textures folder ("-NM" companion beside it)
    float diffuse[4] = {1, 1, 1, 1};
};

const MaterialRecipe& materialFor(TownEdition edition, Role role);
std::vector<MaterialRecipe> allMaterials(TownEdition edition);
// Every texture either edition uses (diffuse names only), without repeats.
std::vector<std::string> allTextureNames();

}  // namespace towngen
