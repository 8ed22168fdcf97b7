#include "intMatrix.h"

#include <dae.h>
#include <dom/domMatrix.h>

namespace zelvanor {

void intMatrix::fromCOLLADA() {
    // The document writes the matrix row by row; a short list leaves the rest as identity.
    const domFloat4x4& values = static_cast<ColladaDOM141::domMatrix*>(getElement())->getValue();
    const size_t count = values.getCount() < 16 ? values.getCount() : 16;
    for (size_t i = 0; i < count; ++i) {
        matrix.set(static_cast<int>(i % 4), static_cast<int>(i / 4), static_cast<float>(values[i]));
    }
}

}  // namespace zelvanor
