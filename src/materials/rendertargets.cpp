/*
 * Holds one process-wide render target lookup: setRenderTargetResolver replaces it, and
 * findRenderTarget asks it or answers null while it is empty.
 */
#include "materials/rendertargets.h"

#include <utility>

namespace zelvanor {
namespace materials {
namespace {

RenderTargetResolver& resolver() {
    // Never freed, so it can still be asked while other statics are destroyed at exit.
    static RenderTargetResolver* installed = new RenderTargetResolver();
    return *installed;
}

}  // namespace

void setRenderTargetResolver(RenderTargetResolver value) {
    resolver() = std::move(value);
}

CTexture* findRenderTarget(int pass, int target) {
    const RenderTargetResolver& current = resolver();
    return current ? current(pass, target) : nullptr;
}

}  // namespace materials
}  // namespace zelvanor
