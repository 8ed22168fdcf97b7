/*
 * Turns a <triangles> element into a material group named after its material symbol. createFrom
 * makes the empty group, which must exist before fromCOLLADA fills it. Stride and corner count are
 * worked out from the element on each call, not stored.
 */
#include "intTriangles.h"

#include <dae.h>
#include <dom/domGeometry.h>
#include <dom/domTriangles.h>

#include <iostream>

#include "engine/logger.h"

namespace zelvanor {

namespace {

ColladaDOM141::domTriangles& asTriangles(daeElement* element) {
    return *static_cast<ColladaDOM141::domTriangles*>(element);
}

std::string geometryName(daeElement* element) {
    daeElement* geometry = element->getAncestor("geometry");
    return geometry ? geometry->getAttribute("name") : std::string();
}

}  // namespace

std::uint32_t intTriangles::toIndex(std::uint64_t value) {
    // Too large to address a vertex: kept out of range so that the mesh check refuses it.
    return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

std::size_t intTriangles::getStride() const {
    std::size_t highest = 0;
    const auto& inputs = asTriangles(getElement()).getInput_array();
    for (size_t i = 0; i < inputs.getCount(); ++i) {
        if (inputs[i]->getOffset() > highest) highest = inputs[i]->getOffset();
    }
    return highest + 1;
}

// Rounds down to whole corners, then to whole triangles: 21 values at stride 2 make 10 corners, of
// which 9 count. The declared count is the upper limit, and a missing <p> counts as no values.
std::size_t intTriangles::getCornerCount() const {
    ColladaDOM141::domTriangles& triangles = asTriangles(getElement());
    const std::size_t listed = triangles.getP() ? triangles.getP()->getValue().getCount() : 0;
    const std::size_t complete = listed / getStride() / 3 * 3;
    const std::size_t declared = triangles.getCount() * 3;
    if (complete < declared) {
        ZV_LOG(LOG_WARN, "<triangles> holds %zu corners of the %zu its count promises", complete,
               declared);
        return complete;
    }
    return declared;
}

void intTriangles::createFrom(daeElement&) {
    group = std::make_unique<materials::MaterialGroup>();
}

void intTriangles::fromCOLLADA() {
    ColladaDOM141::domTriangles& triangles = asTriangles(getElement());
    // Only at stride 1 is each <p> value a complete corner, so only then can the values be copied
    // straight in as indices. The corner count never exceeds the number of values, which keeps the
    // loop inside the list.
    if (getStride() == 1 && triangles.getP()) {
        const std::size_t corners = getCornerCount();
        const domListOfUInts& values = triangles.getP()->getValue();
        render::IndexList indices(corners);
        for (std::size_t i = 0; i < corners; ++i) indices[i] = toIndex(values[i]);
        group->setIndices(std::move(indices));
    }
    ZV_LOG(LOG_INFO, "Parent's name: %s\n", geometryName(getElement()).c_str());
    group->setMaterialName(triangles.getMaterial() ? triangles.getMaterial() : "");
    std::cout << "Loaded Material Group: " << group->getMaterialName() << std::endl;
}

}  // namespace zelvanor
