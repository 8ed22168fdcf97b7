/*
 * Flattens a mesh's polygon primitives into one list of index values and describes their shape as
 * corner numbers into it. Conversion reads the inputs first, because they set the stride by which
 * corners are split and counted. A reader chosen by element type then appends the <p> lists,
 * putting ready triangles in one list and larger or holed polygons in another, as faces made of
 * contours. The material symbol names the group at the end; its indices are not filled here.
 */
#include "intPrimitive.h"

#include <dae.h>
#include <dom/domGeometry.h>
#include <dom/domPolygons.h>
#include <dom/domPolylist.h>
#include <dom/domTriangles.h>
#include <dom/domTrifans.h>
#include <dom/domTristrips.h>

#include <iostream>

#include "engine/logger.h"

namespace zelvanor {

namespace {

using namespace ColladaDOM141;

constexpr std::uint64_t kMaxStride = 1u << 20;

std::string geometryName(daeElement* element) {
    daeElement* geometry = element->getAncestor("geometry");
    return geometry ? geometry->getAttribute("name") : std::string();
}

// Null when the element is of another type or has no material symbol, so the caller has one case
// to handle.
template <class Element>
const char* materialOf(daeElement* element) {
    auto* typed = daeSafeCast<Element>(element);
    return typed && typed->getMaterial() ? typed->getMaterial() : nullptr;
}

}  // namespace

// Plain narrowing would wrap 4294967301 to 5, which could pass for a real vertex.
std::uint32_t intPrimitive::toIndex(std::uint64_t value) {
    // Too large to address a vertex: kept out of range so that the mesh check refuses it.
    return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

void intPrimitive::createFrom(daeElement&) {
    group = std::make_unique<materials::MaterialGroup>();
}

// With offsets 0, 1 and 3 the stride is 4: the unused offset 2 still takes a place in each corner.
// Without inputs it is 1, so it can be divided by.
template <class Element>
void intPrimitive::readInputs(Element& element) {
    const domInputLocalOffset_Array& list = element.getInput_array();
    std::uint64_t highest = 0;
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        // Every offset must lie inside a corner; one no <p> could hold is left out.
        if (list[i]->getOffset() >= kMaxStride) {
            ZV_LOG(LOG_WARN, "%s: input offset %llu ignored", element.getElementName(),
                   static_cast<unsigned long long>(list[i]->getOffset()));
            continue;
        }
        inputs.push_back(list[i]);
        if (list[i]->getOffset() > highest) highest = list[i]->getOffset();
    }
    stride = static_cast<std::size_t>(highest) + 1;
}

// Needs the stride from readInputs. Leftover values are dropped: with stride 3, a list of 10
// values adds 3 corners from its first 9. Because only whole corners are kept, the next list again
// starts on a corner boundary.
template <class List>
std::uint32_t intPrimitive::appendCorners(const List& list) {
    const std::uint32_t first = static_cast<std::uint32_t>(getCornerCount());
    const std::size_t complete = list.getCount() / stride * stride;
    values.reserve(values.size() + complete);
    for (std::size_t i = 0; i < complete; ++i) values.push_back(toIndex(list[i]));
    return first;
}

// rings[0] is the outline; when it has under three corners the whole polygon is dropped, holes
// included. A lone triangle needs no splitting and skips the face list.
void intPrimitive::addPolygon(const std::vector<Contour>& rings) {
    if (rings.empty() || rings[0].count < 3) return;
    if (rings.size() == 1 && rings[0].count == 3) {
        triangles.insert(triangles.end(), {rings[0].first, rings[0].first + 1, rings[0].first + 2});
        return;
    }
    faces.push_back(
        {static_cast<std::uint32_t>(contours.size()), static_cast<std::uint32_t>(rings.size())});
    contours.insert(contours.end(), rings.begin(), rings.end());
}

void intPrimitive::readTriangles() {
    auto& element = *static_cast<domTriangles*>(getElement());
    if (!element.getP()) return;
    appendCorners(element.getP()->getValue());
    const std::size_t complete = getCornerCount() / 3 * 3;
    const std::size_t declared = element.getCount() * 3;
    if (complete < declared) {
        ZV_LOG(LOG_WARN, "<triangles> holds %zu corners of the %zu its count promises", complete,
               declared);
    }
    // A count of 4 promises 12 corners; if the list holds 10, only 9 are used, giving 3 triangles.
    // Corners beyond the count are ignored.
    const std::size_t corners = complete < declared ? complete : declared;
    triangles.resize(corners);
    for (std::size_t i = 0; i < corners; ++i) triangles[i] = static_cast<std::uint32_t>(i);
}

void intPrimitive::readPolylist() {
    auto& element = *static_cast<domPolylist*>(getElement());
    if (!element.getP() || !element.getVcount()) return;
    appendCorners(element.getP()->getValue());
    const domListOfUInts& counts = element.getVcount()->getValue();
    const std::size_t available = getCornerCount();
    std::size_t next = 0;
    for (std::size_t i = 0; i < counts.getCount(); ++i) {
        // next never passes available, so the subtraction cannot wrap. With 10 corners and counts
        // 4, 4, 4 the third polygon finds only 2 left and reading stops, keeping the first two.
        if (counts[i] > available - next) {
            ZV_LOG(LOG_WARN, "<polylist> %s: <p> ends inside polygon %zu",
                   geometryName(getElement()).c_str(), i);
            break;
        }
        const auto count = static_cast<std::uint32_t>(counts[i]);
        addPolygon({{static_cast<std::uint32_t>(next), count}});
        next += count;
    }
}

void intPrimitive::readPolygons() {
    auto& element = *static_cast<domPolygons*>(getElement());
    const domP_Array& outlines = element.getP_array();
    for (std::size_t i = 0; i < outlines.getCount(); ++i) {
        const std::uint32_t first = appendCorners(outlines[i]->getValue());
        addPolygon({{first, static_cast<std::uint32_t>(getCornerCount()) - first}});
    }
    const domPolygons::domPh_Array& holed = element.getPh_array();
    for (std::size_t i = 0; i < holed.getCount(); ++i) {
        if (!holed[i]->getP()) continue;
        std::vector<Contour> rings;
        std::uint32_t first = appendCorners(holed[i]->getP()->getValue());
        rings.push_back({first, static_cast<std::uint32_t>(getCornerCount()) - first});
        const domPolygons::domPh::domH_Array& holes = holed[i]->getH_array();
        for (std::size_t h = 0; h < holes.getCount(); ++h) {
            first = appendCorners(holes[h]->getValue());
            const auto count = static_cast<std::uint32_t>(getCornerCount()) - first;
            // The corners of a shorter hole stay in values with no contour referring to them; the
            // polygon is kept without that hole.
            if (count >= 3) rings.push_back({first, count});
        }
        addPolygon(rings);
    }
}

// Strips turn every other triangle round so that all face the same way; fans share corner 0.
template <class Element>
void intPrimitive::readRuns(Element& element, bool strips) {
    const domP_Array& runs = element.getP_array();
    for (std::size_t i = 0; i < runs.getCount(); ++i) {
        const std::uint32_t first = appendCorners(runs[i]->getValue());
        const std::uint32_t end = static_cast<std::uint32_t>(getCornerCount());
        // Corners 0 to 4 give 0 1 2, 2 1 3, 2 3 4 as a strip and 0 1 2, 0 2 3, 0 3 4 as a fan.
        // Parity counts from the run's own first corner, so earlier runs do not affect the facing.
        // Runs under three corners add nothing.
        for (std::uint32_t c = first + 2; c < end; ++c) {
            if (!strips) {
                triangles.insert(triangles.end(), {first, c - 1, c});
            } else if ((c - first) % 2 == 0) {
                triangles.insert(triangles.end(), {c - 2, c - 1, c});
            } else {
                triangles.insert(triangles.end(), {c - 1, c - 2, c});
            }
        }
    }
}

void intPrimitive::fromCOLLADA() {
    daeElement* element = getElement();
    const char* material = nullptr;
    if (auto* list = daeSafeCast<domTriangles>(element)) {
        readInputs(*list);
        readTriangles();
        material = materialOf<domTriangles>(element);
    } else if (auto* polylist = daeSafeCast<domPolylist>(element)) {
        readInputs(*polylist);
        readPolylist();
        material = materialOf<domPolylist>(element);
    } else if (auto* polygons = daeSafeCast<domPolygons>(element)) {
        readInputs(*polygons);
        readPolygons();
        material = materialOf<domPolygons>(element);
    } else if (auto* strips = daeSafeCast<domTristrips>(element)) {
        readInputs(*strips);
        readRuns(*strips, true);
        material = materialOf<domTristrips>(element);
    } else if (auto* fans = daeSafeCast<domTrifans>(element)) {
        readInputs(*fans);
        readRuns(*fans, false);
        material = materialOf<domTrifans>(element);
    }
    ZV_LOG(LOG_INFO, "Parent's name: %s\n", geometryName(element).c_str());
    group->setMaterialName(material ? material : "");
    std::cout << "Loaded Material Group: " << group->getMaterialName() << '\n';
}

}  // namespace zelvanor
