/*
 * Tells the library which class to create for each COLLADA element name, by handing it one factory
 * per name.
 */
#include "intRegistration.h"

#include <memory>

#include "intEffect.h"
#include "intLibrary.h"
#include "intMatrix.h"
#include "intMesh.h"
#include "intPlaceholders.h"
#include "intPrimitive.h"

namespace zelvanor {

namespace {

// The factory captures nothing and makes a new T on each call, so one class can serve several
// names.
template <class T>
void add(intLibrary& library, const char* elementName) {
    library.registerClass(elementName, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerIntegrationClasses(intLibrary& library) {
    add<intMesh>(library, "mesh");
    // The shared class finds out which primitive it has by casting its element during conversion.
    for (const char* kind : {"triangles", "polylist", "polygons", "tristrips", "trifans"}) {
        add<intPrimitive>(library, kind);
    }
    add<intEffect>(library, "effect");
    add<intMatrix>(library, "matrix");
    add<intCamera>(library, "camera");
    add<intLight>(library, "light");
    add<intImage>(library, "image");
    add<intTranslate>(library, "translate");
    add<intScale>(library, "scale");
    add<intRotate>(library, "rotate");
    add<intLookat>(library, "lookat");
}

}  // namespace zelvanor
