/*
 * Hands projection and viewport settings to whichever view device is installed at the call.
 */
#include "camera/cprojection.h"

#include "camera/viewdevice.h"

namespace zelvanor {

void CProjection::apply() const {
    viewDevice().loadProjection(*this);
}

void CViewport::apply() const {
    viewDevice().setViewport(*this);
}

}  // namespace zelvanor
