/*
 * Builds engine meshes from a COLLADA mesh element, with one material group per primitive.
 * MeshConversion collects the converted primitives and takes one of two paths: arrays are used as
 * they stand when each corner has a single index, otherwise a new vertex is made per distinct
 * index tuple. Both paths triangulate first, in corner numbers, and then turn those into vertex
 * indices. intMesh keeps the results per texture coordinate set, since another set feeding unit 0
 * needs other vertices, and owns them until they are released.
 */
#include "intMesh.h"

#include <dae.h>
#include <dom/domGeometry.h>
#include <dom/domMesh.h>
#include <dom/domSource.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/logger.h"
#include "geometry/polygontessellator.h"
#include "intLibrary.h"
#include "intPrimitive.h"
#include "loader/cornernumbers.h"

namespace zelvanor {

namespace {

using namespace ColladaDOM141;
using render::AttributeList;
using render::IndexList;

// The order matters: the values index the tables below, and tests for kind <= KIND_POSITION drop
// both positions and the -1 of an unknown semantic in one go.
enum Kind { KIND_POSITION, KIND_NORMAL, KIND_TEXCOORD, KIND_TANGENT, KIND_BINORMAL, KIND_COUNT };

const char* const kSemantics[KIND_COUNT] = {"POSITION", "NORMAL", "TEXCOORD", "TANGENT",
                                            "BINORMAL"};
const std::size_t kDefaultStride[KIND_COUNT] = {3, 3, 2, 3, 3};
// Stands in an index tuple for a kind the primitive does not have. It is the same for all its
// corners, so it never makes two of them differ.
constexpr std::uint32_t kNoIndex = UINT32_MAX;
static_assert(KIND_COUNT == CornerNumbers::kInputs, "one index per input kind");

// VERTEX gives -1 like any unknown name; code that cares about it has to test for it separately.
int kindOf(const char* semantic) {
    if (semantic == nullptr) return -1;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        if (std::strcmp(semantic, kSemantics[kind]) == 0) return kind;
    }
    return -1;
}

// A <float_array> read as items of stride values.
struct ArraySource {
    // Points into the DOM's own array, so the source is usable only while the document is loaded.
    const domListOfFloats* values = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;

    bool present() const { return values != nullptr; }

    // The index must be below count; nothing is checked here. With stride 3, item 2 is made of
    // values 6, 7 and 8. A texture coordinate drops its third value even when the stride covers
    // it.
    math::Vec3 item(std::size_t index, int kind) const {
        const std::size_t base = index * stride;
        const domListOfFloats& v = *values;
        const float x = static_cast<float>(v[base]);
        const float y = stride > 1 ? static_cast<float>(v[base + 1]) : 0.0f;
        const float z =
            kind != KIND_TEXCOORD && stride > 2 ? static_cast<float>(v[base + 2]) : 0.0f;
        return {x, y, z};
    }
};

using Sources = std::array<ArraySource, KIND_COUNT>;

// An element that is not a source, or has no float array, gives a result whose present() is false.
ArraySource readSource(daeElement* element, int kind) {
    ArraySource result;
    auto* source = daeSafeCast<domSource>(element);
    if (source == nullptr || !source->getFloat_array()) return result;
    result.values = &source->getFloat_array()->getValue();
    result.stride = kDefaultStride[kind];
    // Exporters that pad texture coordinates to (s, t, p) say so in the accessor.
    const domSource::domTechnique_commonRef& common = source->getTechnique_common();
    // Only a stride larger than the default is taken over; an absent or smaller one leaves the
    // default, which also keeps the division below from meeting a zero.
    if (common && common->getAccessor() && common->getAccessor()->isAttributeSet("stride") &&
        common->getAccessor()->getStride() > result.stride) {
        result.stride = common->getAccessor()->getStride();
    }
    // Rounds down: ten floats at stride 3 make three items and the last float is ignored, so an
    // index below count never reads past the array.
    result.count = result.values->getCount() / result.stride;
    return result;
}

template <class Input>
ArraySource readInput(const Input& input, int kind) {
    return readSource(input.getSource().getElement(), kind);
}

Sources vertexSources(domMesh& mesh) {
    Sources sources;
    if (!mesh.getVertices()) return sources;
    const domInputLocal_Array& inputs = mesh.getVertices()->getInput_array();
    for (size_t i = 0; i < inputs.getCount(); ++i) {
        const int kind = kindOf(inputs[i]->getSemantic());
        // The first input of a kind wins; repeats are ignored.
        if (kind >= 0 && !sources[kind].present()) sources[kind] = readInput(*inputs[i], kind);
    }
    return sources;
}

// The lists are moved out and are not to be used afterwards.
void storeAttributes(geometry::Mesh& mesh, std::array<AttributeList, KIND_COUNT>& lists) {
    render::VertexData& data = *mesh.getVertexData();
    data.setAttribute(render::ATTRIBUTE_POSITION, std::move(lists[KIND_POSITION]));
    data.setAttribute(render::ATTRIBUTE_NORMAL, std::move(lists[KIND_NORMAL]));
    data.setAttribute(render::ATTRIBUTE_TEXCOORD0, std::move(lists[KIND_TEXCOORD]));
    data.setGenericAttribute(render::ATTRIBUTE_TANGENT, std::move(lists[KIND_TANGENT]), 0);
    data.setGenericAttribute(render::ATTRIBUTE_BINORMAL, std::move(lists[KIND_BINORMAL]), 0);
}

// Groups stay apart per material symbol: a provisional id per symbol keeps the mesh from
// merging them before the scene factory binds the real materials.
class GroupIds {
public:
    int idFor(const std::string& symbol) {
        // The size is taken before the insertion, and emplace keeps an existing entry, so "wood",
        // "glass", "wood" give 0, 1, 0.
        return ids.emplace(symbol, static_cast<int>(ids.size())).first->second;
    }

private:
    std::map<std::string, int> ids;
};

bool isPrimitive(daeElement& element) {
    const char* name = element.getElementName();
    for (const char* kind : {"triangles", "polylist", "polygons", "tristrips", "trifans"}) {
        if (std::strcmp(name, kind) == 0) return true;
    }
    return false;
}

bool isLines(daeElement& element) {
    const char* name = element.getElementName();
    return std::strcmp(name, "lines") == 0 || std::strcmp(name, "linestrips") == 0;
}

// The TEXCOORD input that feeds unit 0: the one of the wanted set, else the lowest set, else
// the first.
domInputLocalOffset* texcoordInput(const std::vector<domInputLocalOffset*>& inputs, int wantedSet) {
    domInputLocalOffset* chosen = nullptr;
    for (domInputLocalOffset* input : inputs) {
        if (kindOf(input->getSemantic()) != KIND_TEXCOORD) continue;
        // With sets 0 and 1 in the inputs, wanting 1 returns that input at once, while wanting 2
        // or -1 ends with set 0.
        if (wantedSet >= 0 && input->isAttributeSet("set") &&
            input->getSet() == static_cast<domUint>(wantedSet)) {
            return input;
        }
        // The strict comparison keeps the earlier of two inputs with equal sets.
        if (chosen == nullptr || input->getSet() < chosen->getSet()) chosen = input;
    }
    return chosen;
}

// Where each kind of attribute comes from for one primitive: a source, read at an offset of
// every corner.
struct Channel {
    ArraySource source;
    std::size_t offset = 0;
};
using Layout = std::array<Channel, KIND_COUNT>;

// One conversion of one mesh element into the mesh it is given. It holds references only, so
// library, element and mesh must outlive it. It is meant for a single run, as the list of
// primitives is not cleared in between.
class MeshConversion {
public:
    MeshConversion(intLibrary& library, domMesh& element, geometry::Mesh& mesh, int texcoordSet)
        : library(library), element(element), mesh(mesh), texcoordSet(texcoordSet) {}

    // False, with the line written and the reason kept, when the mesh cannot be used.
    bool run() {
        bool lines = false;
        daeTArray<daeSmartRef<daeElement>> children = element.getChildren();
        for (std::size_t i = 0; i < children.getCount(); ++i) {
            lines = lines || isLines(*children[i]);
            if (!isPrimitive(*children[i])) continue;
            // Asking for the converted level makes sure that the inputs, triangles and faces read
            // below have been filled in.
            intPrimitive* object = library.get<intPrimitive>(children[i], intLevel::converted);
            if (object == nullptr) return fail("Fatal: primitive without integration object");
            primitives.push_back(object);
        }
        if (lines) ZV_LOG(LOG_INFO, "Mesh %s: <lines> and <linestrips> skipped", name().c_str());
        if (primitives.empty()) {
            // A mesh of lines alone is no error in the log, but it still fails, since there is
            // nothing to draw; the reason is kept for the caller.
            if (!lines) return fail("Found Mesh element without <triangles>. Bailing out");
            failure = "only lines, no polygons";
            return false;
        }
        ZV_LOG(LOG_INFO, "Found %d input arrays",
               static_cast<int>(primitives[0]->getInputs().size()));
        bool shared = true;
        for (const intPrimitive* primitive : primitives) {
            // One primitive with more than one index per corner sends the whole mesh down the
            // per-input path, because all groups index the same vertex lists.
            shared = shared && primitive->getStride() == 1;
        }
        if (!(shared ? convertShared() : convertPerInput())) return false;
        // Name and groups are added only after a successful conversion, so a failed mesh never
        // receives groups.
        mesh.setName(name());
        addGroups();
        return true;
    }

    const std::string& getFailure() const { return failure; }

private:
    bool fail(const char* why) {
        ZV_LOG(LOG_ERROR, "%s", why);
        failure = why;
        return false;
    }

    std::string name() const {
        daeElement* geometry = element.getAncestor("geometry");
        return geometry ? geometry->getAttribute("name") : std::string();
    }

    // The primitive's triangles as corner numbers, its polygons of more than three corners
    // tessellated. False when a corner's position index is out of range.
    bool triangulate(const intPrimitive& primitive, const Channel& positions,
                     std::vector<std::uint32_t>& triangles) {
        // This replaces whatever the caller's vector held. The entries are corner numbers, not
        // vertex indices, and they are not range checked here: both callers check them while
        // translating.
        triangles = primitive.getTriangles();
        const std::vector<intPrimitive::Contour>& contours = primitive.getContours();
        geometry::PolygonTessellator::Contours rings;
        for (const intPrimitive::Face& face : primitive.getFaces()) {
            // A face is a run of face.count contours starting at face.first. Each ring is emptied
            // here, so no corners carry over from the previous face.
            rings.assign(face.count, {});
            for (std::uint32_t r = 0; r < face.count; ++r) {
                const intPrimitive::Contour& contour = contours[face.first + r];
                for (std::uint32_t c = contour.first; c < contour.first + contour.count; ++c) {
                    const std::uint32_t index = primitive.value(c, positions.offset);
                    // Checked before item() reads the position, which does no checking of its own.
                    if (index >= positions.source.count) return false;
                    // The corner number travels with the point, so the triangles that come back
                    // can still be looked up for every input, not just for the position.
                    rings[r].push_back({positions.source.item(index, KIND_POSITION), c});
                }
            }
            if (!tessellator) tessellator = std::make_unique<geometry::PolygonTessellator>();
            // A polygon that cannot be split costs only a warning; the rest of the mesh is still
            // converted.
            if (!tessellator->tessellate(rings, triangles)) {
                ZV_LOG(LOG_WARN, "Mesh %s: a polygon of %u corners could not be split",
                       name().c_str(), contours[face.first].count);
            }
        }
        return true;
    }

    // Every input shares one index: the arrays are used as the document lays them out.
    bool convertShared() {
        Sources sources = vertexSources(element);
        const std::vector<domInputLocalOffset*>& inputs = primitives[0]->getInputs();
        const domInputLocalOffset* texcoord = texcoordInput(inputs, texcoordSet);
        for (domInputLocalOffset* input : inputs) {
            const int kind = kindOf(input->getSemantic());
            // Positions come from the vertices element alone, and what that element already
            // supplies takes precedence over the primitive's own inputs.
            if (kind <= KIND_POSITION || sources[kind].present()) continue;
            if (kind == KIND_TEXCOORD && input != texcoord) continue;
            sources[kind] = readInput(*input, kind);
        }
        const std::size_t vertices = sources[KIND_POSITION].count;
        // The copy below reads the same number of items from each source, so a shorter one has to
        // be refused first.
        if (!countsMatch(sources, vertices)) {
            return fail("Fatal: Mesh input arrays are not properly de-indexed");
        }
        std::array<AttributeList, KIND_COUNT> attributes;
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            if (!sources[kind].present() || sources[kind].count == 0) continue;
            attributes[kind].reserve(vertices);
            for (std::size_t i = 0; i < vertices; ++i) {
                attributes[kind].push_back(sources[kind].item(i, kind));
            }
        }
        std::vector<std::uint32_t> triangles;
        for (intPrimitive* primitive : primitives) {
            // With a single index per corner the position offset can only be 0.
            if (!triangulate(*primitive, {sources[KIND_POSITION], 0}, triangles)) {
                return fail("Fatal: Mesh <triangles> index out of range");
            }
            IndexList indices(triangles.size());
            for (std::size_t i = 0; i < triangles.size(); ++i) {
                indices[i] = primitive->value(triangles[i], 0);
                // Covers the plain triangles as well, whose indices triangulate passes on
                // unchecked.
                if (indices[i] >= vertices)
                    return fail("Fatal: Mesh <triangles> index out of range");
            }
            primitive->getGroup()->setIndices(std::move(indices));
        }
        // Stored last, so a conversion that fails on an index leaves the mesh without vertex data.
        storeAttributes(mesh, attributes);
        return true;
    }

    // Absent attributes are fine; present ones must cover every position.
    static bool countsMatch(const Sources& sources, std::size_t vertices) {
        if (vertices == 0) return false;
        for (int kind : {KIND_NORMAL, KIND_TANGENT, KIND_BINORMAL}) {
            if (sources[kind].present() && sources[kind].count != vertices) return false;
        }
        // Texture coordinates may outnumber the positions; the surplus is never copied.
        return !sources[KIND_TEXCOORD].present() || sources[KIND_TEXCOORD].count >= vertices;
    }

    // Gives each kind its source and its place within a corner's indices. With VERTEX at offset 0,
    // NORMAL at 1 and TEXCOORD at 2, positions are read at 0, normals at 1 and texture coordinates
    // at 2. The first input to supply a kind keeps it.
    Layout layoutOf(const intPrimitive& primitive, const Sources& fromVertices) {
        Layout layout;
        const domInputLocalOffset* texcoord = texcoordInput(primitive.getInputs(), texcoordSet);
        for (const domInputLocalOffset* input : primitive.getInputs()) {
            const char* semantic = input->getSemantic();
            const std::size_t offset = static_cast<std::size_t>(input->getOffset());
            if (semantic != nullptr && std::strcmp(semantic, "VERTEX") == 0) {
                // VERTEX stands for everything in the vertices element, so all of its sources are
                // read with this one index.
                for (int kind = 0; kind < KIND_COUNT; ++kind) {
                    if (fromVertices[kind].present() && !layout[kind].source.present()) {
                        layout[kind] = {fromVertices[kind], offset};
                    }
                }
                continue;
            }
            const int kind = kindOf(semantic);
            if (kind <= KIND_POSITION || layout[kind].source.present()) continue;
            if (kind == KIND_TEXCOORD && input != texcoord) continue;
            layout[kind] = {readInput(*input, kind), offset};
        }
        return layout;
    }

    static std::array<std::size_t, CornerNumbers::kInputs> itemCounts(const Layout& layout) {
        std::array<std::size_t, CornerNumbers::kInputs> counts{};
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            if (layout[kind].source.present()) counts[kind] = layout[kind].source.count;
        }
        return counts;
    }

    // Separate indices per input: one new vertex per distinct index tuple.
    bool convertPerInput() {
        const Sources fromVertices = vertexSources(element);
        std::vector<Layout> layouts;
        // Which kinds any primitive supplies. It must be complete before the first vertex is made,
        // because every vertex adds an entry to each used list; a kind found later would leave its
        // list too short.
        std::array<bool, KIND_COUNT> used{};
        for (const intPrimitive* primitive : primitives) {
            layouts.push_back(layoutOf(*primitive, fromVertices));
            if (!layouts.back()[KIND_POSITION].source.present()) {
                return fail("Fatal: Mesh <triangles> without positions");
            }
            for (int kind = 0; kind < KIND_COUNT; ++kind) {
                used[kind] = used[kind] || layouts.back()[kind].source.present();
            }
        }
        std::array<AttributeList, KIND_COUNT> attributes;
        // Primitives reading the same arrays share one table, so a corner met in both becomes one
        // vertex. Other arrays need a table of their own, since equal index tuples would then
        // stand for different data.
        std::map<std::array<const void*, KIND_COUNT>, CornerNumbers> tuplesPerLayout;
        std::vector<std::uint32_t> triangles;
        for (std::size_t t = 0; t < primitives.size(); ++t) {
            const Layout& layout = layouts[t];
            std::array<const void*, KIND_COUNT> key;
            for (int kind = 0; kind < KIND_COUNT; ++kind) key[kind] = layout[kind].source.values;
            IndexList indices;
            // Comes before the table is made because the number of triangle corners is passed to
            // it.
            if (!triangulate(*primitives[t], layout[KIND_POSITION], triangles)) {
                return fail("Fatal: Mesh <triangles> index out of range");
            }
            // try_emplace builds a table only for a new key; otherwise the one already filled is
            // used on.
            CornerNumbers& known =
                tuplesPerLayout.try_emplace(key, itemCounts(layout), triangles.size())
                    .first->second;
            if (!deindex(*primitives[t], triangles, layout, used, known, attributes, indices)) {
                return fail("Fatal: Mesh <triangles> index out of range");
            }
            primitives[t]->getGroup()->setIndices(std::move(indices));
        }
        storeAttributes(mesh, attributes);
        return true;
    }

    // Translates triangle corners to vertex numbers, adding a vertex when its tuple is new.
    // Starting from n vertices, the position and normal pairs (0,0), (1,0), (0,0), (0,1) get n,
    // n+1, n, n+2. False means that an index lies outside its source.
    bool deindex(const intPrimitive& primitive, const std::vector<std::uint32_t>& triangles,
                 const Layout& layout, const std::array<bool, KIND_COUNT>& used,
                 CornerNumbers& known, std::array<AttributeList, KIND_COUNT>& attributes,
                 IndexList& indices) {
        indices.resize(triangles.size());
        known.reserve(triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            CornerNumbers::Corner corner;
            corner.fill(kNoIndex);
            for (int kind = 0; kind < KIND_COUNT; ++kind) {
                if (!layout[kind].source.present()) continue;
                corner[kind] = primitive.value(triangles[i], layout[kind].offset);
                if (corner[kind] >= layout[kind].source.count) return false;
            }
            // The number offered for a new tuple is the count of vertices so far. The position
            // list can serve as that count because convertPerInput has refused any primitive
            // without positions, so each new vertex adds one.
            auto [number, added] =
                known.number(corner, static_cast<std::uint32_t>(attributes[KIND_POSITION].size()));
            if (added) {
                for (int kind = 0; kind < KIND_COUNT; ++kind) {
                    if (!used[kind]) continue;
                    // A kind that only other primitives have gets a default value here, which
                    // keeps all used lists equally long and one vertex number valid in each.
                    attributes[kind].push_back(layout[kind].source.present()
                                                   ? layout[kind].source.item(corner[kind], kind)
                                                   : math::Vec3());
                }
            }
            indices[i] = number;
        }
        return true;
    }

    void addGroups() {
        GroupIds ids;
        for (intPrimitive* primitive : primitives) {
            materials::MaterialGroup* group = primitive->getGroup();
            // Groups with the same material name get the same id.
            group->setMaterialId(ids.idFor(group->getMaterialName()));
            mesh.addMaterialGroup(group);
        }
    }

    intLibrary& library;
    domMesh& element;
    geometry::Mesh& mesh;
    int texcoordSet;
    // Borrowed from the library, which owns them.
    std::vector<intPrimitive*> primitives;
    // Made for the first polygon of more than three corners: most meshes have none.
    std::unique_ptr<geometry::PolygonTessellator> tessellator;
    std::string failure;
};

}  // namespace

// Deletes the meshes that nobody has taken over through releaseMesh.
intMesh::~intMesh() {
    for (geometry::Mesh* own : owned) delete own;
}

// Passes ownership to the caller: the destructor no longer deletes this mesh. The pointers in mesh
// and bySet stay as they are, so meshForSet can still return it.
void intMesh::releaseMesh(geometry::Mesh* released) {
    owned.erase(released);
}

// The empty mesh exists before any conversion and is filled in place later, so its address stays
// the same when the conversion succeeds.
void intMesh::createFrom(daeElement&) {
    mesh = new geometry::Mesh();
    owned.insert(mesh);
}

void intMesh::fromCOLLADA() {
    MeshConversion conversion(getLibrary(), *static_cast<domMesh*>(getElement()), *mesh,
                              texcoordSet);
    if (!conversion.run()) {
        failure = conversion.getFailure();
        // Removed from owned before the delete, so the destructor does not delete it again. The
        // null pointer makes meshForSet return null from then on.
        owned.erase(mesh);
        delete mesh;
        mesh = nullptr;
        return;
    }
    // Filed under the set really found, so a later request that comes down to the same set reuses
    // this mesh.
    bySet[effectiveSet(texcoordSet)] = mesh;
}

// Reduces a wanted set to one that some primitive has, or to -1. In a mesh with sets 0 and 1,
// wanting 1 gives 1 and wanting 5 gives -1, so all unknown sets share one entry and one
// conversion.
int intMesh::effectiveSet(int wanted) const {
    if (wanted < 0) return -1;
    daeTArray<daeSmartRef<daeElement>> children = getElement()->getChildren();
    for (std::size_t i = 0; i < children.getCount(); ++i) {
        auto* primitive = getLibrary().get<intPrimitive>(children[i], intLevel::converted);
        // Children that are not primitives, such as sources, end up here as null.
        if (primitive == nullptr) continue;
        for (domInputLocalOffset* input : primitive->getInputs()) {
            if (kindOf(input->getSemantic()) == KIND_TEXCOORD && input->isAttributeSet("set") &&
                input->getSet() == static_cast<domUint>(wanted)) {
                return wanted;
            }
        }
    }
    return -1;
}

// Converts at most once per set that succeeds; later calls find the mesh in bySet. The result
// stays owned here unless it is released.
geometry::Mesh* intMesh::meshForSet(int wanted) {
    if (mesh == nullptr) return nullptr;
    const int set = effectiveSet(wanted);
    auto found = bySet.find(set);
    if (found != bySet.end()) return found->second;
    // Held by a unique_ptr until the conversion succeeds, so a failed one is freed on return.
    auto made = std::make_unique<geometry::Mesh>();
    MeshConversion conversion(getLibrary(), *static_cast<domMesh*>(getElement()), *made, set);
    // The same primitives converted the same way cannot fail now; should they, the first
    // conversion's mesh stands in.
    if (!conversion.run()) return mesh;
    geometry::Mesh* converted = made.release();
    owned.insert(converted);
    bySet[set] = converted;
    return converted;
}

}  // namespace zelvanor
