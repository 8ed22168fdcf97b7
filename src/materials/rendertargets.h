#pragma once

namespace zelvanor {
namespace materials {
class CTexture;

// Where a material's "LABEL= Pass #p: RT r" texture entries are looked up: render target r of
// pass p (numbered from 0). The project answers, through the material-library manager.
class IRenderTargets {
public:
    // Null when there is no such target.
    virtual CTexture* getRenderTarget(int pass, int target) const = 0;
    virtual ~IRenderTargets() = default;
};

}  // namespace materials
}  // namespace zelvanor
