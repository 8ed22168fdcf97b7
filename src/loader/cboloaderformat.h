#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvanor {
namespace cbo {

// Names and sizes shared by the scene file's reader and writer.
constexpr char kNoRenderable[] = "NULLOBJECT";
constexpr char kNoTexture[] = "<no texture>";
constexpr int kVertexAttributes = 22;
constexpr int kBoxPoints = 3;
constexpr int kTextureUnits = 8;
constexpr std::size_t kColourBytes = 17 * 4;
constexpr std::size_t kMaterialIntBytes = 4 * 4;
constexpr std::size_t kRenderStateBytes = 68;
// After the last object: the settings a material's body has no field for (alpha cutoff, both
// sides drawn), by material name. Readers that know nothing of it pass it over, as they pass over
// any bytes after the objects; it is written only when some material needs it.
constexpr char kMaterialExtras[] = "MATERIAL EXTRAS";
// A material's entry there: name (at least its length and zero byte), cutoff, flags.
constexpr std::size_t kMaterialExtraMinBytes = 5 + 4 + 4;
constexpr std::int32_t kDrawnFromBothSides = 1;

}  // namespace cbo
}  // namespace zelvanor
