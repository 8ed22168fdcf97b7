/*
 * Builds an engine mesh from one glTF primitive. readGeometry collects the attributes and turns
 * the primitive's vertex sequence into a plain triangle list; where normals are missing, the
 * vertices are split per corner and flat normals computed. readPrimitive then derives binormals
 * and moves the lists into the mesh and its single material group. The position count sets the
 * number of elements the other attributes must have.
 */
#include "loader/gltfprimitive.h"

#include <tiny_gltf.h>

#include <numeric>
#include <string>

#include "geometry/mesh.h"
#include "loader/gltfaccessor.h"
#include "loader/gltfrefusal.h"
#include "materials/materialgroup.h"

namespace zelvanor::gltf {
namespace {

using render::AttributeList;
using render::IndexList;

// The accessor of a named attribute, or -1.
int attributeAccessor(const tinygltf::Primitive& primitive, const std::string& name) {
    auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

// An attribute's elements, checked to have as many as the primitive has vertices and at least
// the components the engine takes from them.
Elements readAttribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                       const std::string& name, int components, std::size_t vertexCount) {
    Elements elements = readElements(model, attributeAccessor(primitive, name));
    // More components than needed are accepted; the surplus is skipped by the readers, which step
    // by the element's own component count.
    if (elements.components < components) {
        throw Refusal("attribute " + name + " has " + std::to_string(elements.components) +
                      " components where " + std::to_string(components) + " are needed");
    }
    if (elements.count() != vertexCount) {
        throw Refusal("attribute " + name + " has " + std::to_string(elements.count()) +
                      " elements for " + std::to_string(vertexCount) + " vertices");
    }
    return elements;
}

// Reads three components of each element, so callers must have made sure there are at least that
// many.
AttributeList vectors(const Elements& elements) {
    AttributeList list(elements.count());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float* v = &elements.values[i * elements.components];
        list[i] = math::Vec3(v[0], v[1], v[2]);
    }
    return list;
}

// glTF puts v = 0 at the image's top row; the engine's images start at the bottom row.
AttributeList textureCoordinates(const Elements& elements) {
    AttributeList list(elements.count());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float* v = &elements.values[i * elements.components];
        // The third component is unused filler. A v of 0.25, a quarter down from the top, becomes
        // 0.75 up from the bottom.
        list[i] = math::Vec3(v[0], 1.0f - v[1], 0.0f);
    }
    return list;
}

// Triangle corners of the primitive's vertex sequence, as triangle lists.
IndexList triangleCorners(const IndexList& sequence, int mode) {
    IndexList corners;
    const std::size_t n = sequence.size();
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // Integer division drops an incomplete last triangle: 8 entries keep 6 corners.
        corners.assign(sequence.begin(), sequence.begin() + n / 3 * 3);
        return corners;
    }
    // Also guards the subtraction below, as n is unsigned and n - 2 would wrap around for n below
    // 2.
    if (n < 3) return corners;
    corners.reserve((n - 2) * 3);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // Each triangle shares the first entry, written last: 0, 1, 2, 3 gives (1, 2, 0) and
            // (2, 3, 0). Moving it round the triangle keeps the winding.
            corners.insert(corners.end(), {sequence[i + 1], sequence[i + 2], sequence[0]});
        } else if (i % 2 == 0) {
            corners.insert(corners.end(), {sequence[i], sequence[i + 1], sequence[i + 2]});
        } else {
            // Every second triangle of a strip runs the other way round, so two corners are
            // swapped to keep one facing: 0, 1, 2, 3 gives (0, 1, 2) and (1, 3, 2).
            corners.insert(corners.end(), {sequence[i], sequence[i + 2], sequence[i + 1]});
        }
    }
    return corners;
}

// One primitive's data on its way to the mesh. Normals, texcoords and tangents are either empty or
// have one entry per position; handedness runs parallel to tangents and holds the sign of each
// binormal. The corners are a triangle list of indices into these lists.
struct Geometry {
    AttributeList positions, normals, texcoords, tangents;
    std::vector<float> handedness;
    IndexList corners;
};

// Flat normals need a vertex of its own per triangle corner.
void splitCorners(Geometry& g) {
    Geometry split;
    split.positions.reserve(g.corners.size());
    // Copies a vertex for each corner that uses it: a quad of 4 vertices and 6 corners ends up
    // with 6 vertices. Optional lists that are empty stay empty.
    for (std::uint32_t corner : g.corners) {
        split.positions.push_back(g.positions[corner]);
        if (!g.texcoords.empty()) split.texcoords.push_back(g.texcoords[corner]);
        if (!g.tangents.empty()) {
            split.tangents.push_back(g.tangents[corner]);
            split.handedness.push_back(g.handedness[corner]);
        }
    }
    split.corners.resize(g.corners.size());
    // After the split, corner i is simply vertex i, so the indices count up from 0.
    std::iota(split.corners.begin(), split.corners.end(), 0u);
    g = std::move(split);
}

// Relies on splitCorners having laid out the positions so that each run of three is one triangle;
// the three vertices can then share a normal without affecting a neighbour.
void computeFlatNormals(Geometry& g) {
    splitCorners(g);
    g.normals.resize(g.positions.size());
    for (std::size_t i = 0; i + 2 < g.positions.size(); i += 3) {
        math::Vec3 a = g.positions[i + 1], b = g.positions[i + 2];
        a -= g.positions[i];
        b -= g.positions[i];
        math::Vec3 normal = a.cross(b);
        const float length = normal.length();
        if (length > 0.0f) {
            normal /= length;
        } else {
            // A triangle without area has no direction of its own, and dividing by its zero length
            // would give NaN; it gets the y axis instead.
            normal.set(0.0f, 1.0f, 0.0f);
        }
        g.normals[i] = g.normals[i + 1] = g.normals[i + 2] = normal;
    }
}

// The cross product of normal and tangent, turned by the handedness sign. Without tangents the
// list is empty.
AttributeList binormals(const Geometry& g) {
    AttributeList list(g.tangents.size());
    for (std::size_t i = 0; i < list.size() && i < g.normals.size(); ++i) {
        list[i] = g.normals[i].cross(g.tangents[i]);
        list[i] *= g.handedness[i];
    }
    return list;
}

Geometry readGeometry(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                      int texCoordSet) {
    Geometry g;
    Elements positions = readElements(model, attributeAccessor(primitive, "POSITION"));
    if (positions.components != 3) throw Refusal("attribute POSITION is not made of 3D points");
    const std::size_t count = positions.count();
    g.positions = vectors(positions);
    if (attributeAccessor(primitive, "NORMAL") >= 0) {
        g.normals = vectors(readAttribute(model, primitive, "NORMAL", 3, count));
    }
    const std::string texcoord = "TEXCOORD_" + std::to_string(texCoordSet);
    // A missing coordinate set is not refused; the mesh simply has no texture coordinates.
    if (attributeAccessor(primitive, texcoord) >= 0) {
        g.texcoords = textureCoordinates(readAttribute(model, primitive, texcoord, 2, count));
    }
    if (attributeAccessor(primitive, "TANGENT") >= 0) {
        Elements tangents = readAttribute(model, primitive, "TANGENT", 4, count);
        g.tangents = vectors(tangents);
        for (std::size_t i = 0; i < count; ++i) {
            // Only the sign of the fourth component is kept, so that scaling by it cannot change a
            // binormal's length; 0 counts as positive.
            g.handedness.push_back(tangents.values[i * 4 + 3] < 0.0f ? -1.0f : 1.0f);
        }
    }
    IndexList sequence;
    if (primitive.indices >= 0) {
        sequence = readIndices(model, primitive.indices, count);
    } else {
        // Without indices the vertices are drawn in stored order: 0, 1, 2 and so on.
        sequence.resize(count);
        std::iota(sequence.begin(), sequence.end(), 0u);
    }
    g.corners = triangleCorners(sequence, primitive.mode);
    return g;
}

}  // namespace

bool drawsTriangles(const tinygltf::Primitive& primitive) {
    return primitive.mode == TINYGLTF_MODE_TRIANGLES ||
           primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP ||
           primitive.mode == TINYGLTF_MODE_TRIANGLE_FAN;
}

std::unique_ptr<geometry::Mesh> readPrimitive(const tinygltf::Model& model,
                                              const tinygltf::Primitive& primitive,
                                              int texCoordSet) {
    if (!drawsTriangles(primitive) || attributeAccessor(primitive, "POSITION") < 0) return nullptr;
    Geometry g = readGeometry(model, primitive, texCoordSet);
    // Happens with fewer than three entries in the sequence; the caller gets null, as for a
    // primitive without positions.
    if (g.corners.empty()) return nullptr;
    // Must precede binormals(), which needs the final normals and the vertex count left by the
    // split.
    if (g.normals.empty()) computeFlatNormals(g);
    auto mesh = std::make_unique<geometry::Mesh>();
    render::VertexData& data = *mesh->getVertexData();
    // Computed before the moves below, which empty the normals and tangents it reads.
    AttributeList binormalList = binormals(g);
    data.setAttribute(render::ATTRIBUTE_POSITION, std::move(g.positions));
    data.setAttribute(render::ATTRIBUTE_NORMAL, std::move(g.normals));
    data.setAttribute(render::ATTRIBUTE_TEXCOORD0, std::move(g.texcoords));
    data.setGenericAttribute(render::ATTRIBUTE_TANGENT, std::move(g.tangents), 0);
    data.setGenericAttribute(render::ATTRIBUTE_BINORMAL, std::move(binormalList), 0);
    auto group = std::make_unique<materials::MaterialGroup>();
    group->setIndices(std::move(g.corners));
    // The group keeps a plain pointer to the mesh that is about to own it; the mesh object stays
    // at the same address when its unique_ptr is returned.
    group->setParent(mesh.get());
    mesh->appendMaterialGroup(std::move(group));
    return mesh;
}

}  // namespace zelvanor::gltf
