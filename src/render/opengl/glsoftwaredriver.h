#pragma once

namespace zelvanor {
namespace render {

// Whether the current context's driver rasterises on the CPU, where every pixel drawn and every
// wait for the driver costs the frame time directly. Needs a current context.
bool isSoftwareRasteriser();

}  // namespace render
}  // namespace zelvanor
