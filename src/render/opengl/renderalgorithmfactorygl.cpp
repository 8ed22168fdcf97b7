/*
 * Creates a render algorithm from its exact name; the caller owns it, and unknown names give null.
 */
#include "render/irenderalgorithm.h"
#include "render/opengl/lispsmalgorithm.h"

namespace zelvanor {
namespace render {

IRenderAlgorithm* createRenderAlgorithm(const std::string& name) {
    if (name == LiSPSMAlgorithm::kName) return new LiSPSMAlgorithm();
    return nullptr;
}

}  // namespace render
}  // namespace zelvanor
