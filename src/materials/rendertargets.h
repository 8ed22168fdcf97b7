#pragma once

#include <functional>

namespace zelvanor {
namespace materials {
class CTexture;

// Where a material's "LABEL= Pass #p: RT r" texture entries are looked up: render target r of
// pass p (numbered from 0) of the current project. The project installs the resolver; until
// then, and whenever it answers null, such entries leave their unit as it is.
using RenderTargetResolver = std::function<CTexture*(int pass, int target)>;

// Replaces the resolver; an empty one removes it.
void setRenderTargetResolver(RenderTargetResolver resolver);
// The render target's texture, or null when there is no resolver or no such target.
CTexture* findRenderTarget(int pass, int target);

}  // namespace materials
}  // namespace zelvanor
