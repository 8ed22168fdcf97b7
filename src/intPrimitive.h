#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "intObject.h"
#include "materials/materialgroup.h"

namespace ColladaDOM141 {
class domInputLocalOffset;
}

namespace zelvanor {

// A polygon primitive of a mesh (<triangles>, <polylist>, <polygons>, <tristrips>, <trifans>) as
// a material group named after its material symbol, with its corners read out of <p>. The owning
// mesh turns the corners into vertices and fills the group's indices.
class intPrimitive : public intObject {
public:
    // A run of corners around a polygon's outline or one of its holes.
    struct Contour {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // A polygon of more than three corners: its outline and holes, contours[first] onwards.
    struct Face {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    materials::MaterialGroup* getGroup() const { return group.get(); }
    const std::vector<ColladaDOM141::domInputLocalOffset*>& getInputs() const { return inputs; }
    // Index values per corner: the highest input offset plus one.
    std::size_t getStride() const { return stride; }
    std::size_t getCornerCount() const { return values.size() / stride; }
    // The index value of corner c at an input offset.
    std::uint32_t value(std::size_t corner, std::size_t offset) const {
        return values[corner * stride + offset];
    }
    // Triangles as corner numbers, three each, in document order; faces come on top.
    const std::vector<std::uint32_t>& getTriangles() const { return triangles; }
    const std::vector<Face>& getFaces() const { return faces; }
    const std::vector<Contour>& getContours() const { return contours; }

    static std::uint32_t toIndex(std::uint64_t value);

protected:
    void createFrom(daeElement&) override;
    void fromCOLLADA() override;

private:
    template <class Element>
    void readInputs(Element& element);
    void readTriangles();
    void readPolylist();
    void readPolygons();
    template <class Element>
    void readRuns(Element& element, bool strips);
    // Appends a <p> list's complete corners; returns the number of the first one.
    template <class List>
    std::uint32_t appendCorners(const List& list);
    void addPolygon(const std::vector<Contour>& rings);

    std::unique_ptr<materials::MaterialGroup> group;
    std::vector<ColladaDOM141::domInputLocalOffset*> inputs;
    std::size_t stride = 1;
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> triangles;
    std::vector<Face> faces;
    std::vector<Contour> contours;
};

}  // namespace zelvanor
