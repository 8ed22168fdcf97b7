#pragma once

namespace zelvanor {
namespace materials {
class Material;
}

// The town's materials are known by words in their names (water, glass, iron, roof tiles...):
// each word sets how the material is drawn, whichever format the model came in.
void applyMaterialTable(materials::Material& material);

}  // namespace zelvanor
