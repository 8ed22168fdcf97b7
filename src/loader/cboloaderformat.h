#pragma once

#include <cstddef>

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

}  // namespace cbo
}  // namespace zelvanor
