#include "intMesh.h"

#include <dae.h>
#include <dom/domGeometry.h>
#include <dom/domMesh.h>
#include <dom/domSource.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/logger.h"
#include "intLibrary.h"
#include "intTriangles.h"

namespace zelvanor {

namespace {

using namespace ColladaDOM141;
using render::AttributeList;
using render::IndexList;

enum Kind { KIND_POSITION, KIND_NORMAL, KIND_TEXCOORD, KIND_TANGENT, KIND_BINORMAL, KIND_COUNT };

const char* const kSemantics[KIND_COUNT] = {"POSITION", "NORMAL", "TEXCOORD", "TANGENT",
                                            "BINORMAL"};
const std::size_t kDefaultStride[KIND_COUNT] = {3, 3, 2, 3, 3};
constexpr std::uint32_t kNoIndex = UINT32_MAX;

int kindOf(const char* semantic) {
    if (semantic == nullptr) return -1;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        if (std::strcmp(semantic, kSemantics[kind]) == 0) return kind;
    }
    return -1;
}

// A <float_array> read as items of stride values.
struct ArraySource {
    const domListOfFloats* values = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;

    bool present() const { return values != nullptr; }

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

ArraySource readSource(daeElement* element, int kind) {
    ArraySource result;
    auto* source = daeSafeCast<domSource>(element);
    if (source == nullptr || !source->getFloat_array()) return result;
    result.values = &source->getFloat_array()->getValue();
    result.stride = kDefaultStride[kind];
    // Exporters that pad texture coordinates to (s, t, p) say so in the accessor.
    const domSource::domTechnique_commonRef& common = source->getTechnique_common();
    if (common && common->getAccessor() && common->getAccessor()->isAttributeSet("stride") &&
        common->getAccessor()->getStride() > result.stride) {
        result.stride = common->getAccessor()->getStride();
    }
    result.count = result.values->getCount() / result.stride;
    return result;
}

template <class Input>
ArraySource readInput(Input& input, int kind) {
    return readSource(input.getSource().getElement(), kind);
}

Sources vertexSources(domMesh& mesh) {
    Sources sources;
    if (!mesh.getVertices()) return sources;
    const domInputLocal_Array& inputs = mesh.getVertices()->getInput_array();
    for (size_t i = 0; i < inputs.getCount(); ++i) {
        const int kind = kindOf(inputs[i]->getSemantic());
        if (kind >= 0 && !sources[kind].present()) sources[kind] = readInput(*inputs[i], kind);
    }
    return sources;
}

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
        return ids.emplace(symbol, static_cast<int>(ids.size())).first->second;
    }

private:
    std::map<std::string, int> ids;
};

class MeshConversion {
public:
    MeshConversion(intLibrary& library, domMesh& element, geometry::Mesh& mesh)
        : library(library), element(element), mesh(mesh) {}

    // False, with the ERROR line written, when the mesh cannot be used.
    bool run() {
        const domTriangles_Array& triangles = element.getTriangles_array();
        if (triangles.getCount() == 0) {
            return fail("Found Mesh element without <triangles>. Bailing out");
        }
        ZV_LOG(LOG_INFO, "Found %d input arrays",
               static_cast<int>(triangles[0]->getInput_array().getCount()));
        for (size_t i = 0; i < triangles.getCount(); ++i) {
            intTriangles* object = library.get<intTriangles>(triangles[i], intLevel::converted);
            if (object == nullptr) return fail("Fatal: <triangles> without integration object");
            lists.push_back({triangles[i], object});
        }
        bool shared = true;
        for (const Listed& listed : lists) shared = shared && listed.object->getStride() == 1;
        if (!(shared ? convertShared() : convertPerInput())) return false;
        nameMesh();
        addGroups();
        return true;
    }

private:
    struct Listed {
        domTriangles* element;
        intTriangles* object;
    };

    bool fail(const char* why) {
        ZV_LOG(LOG_ERROR, "%s", why);
        return false;
    }

    // Every input shares one index: the arrays are used as the document lays them out.
    bool convertShared() {
        Sources sources = vertexSources(element);
        const domInputLocalOffset_Array& inputs = lists[0].element->getInput_array();
        for (size_t i = 0; i < inputs.getCount(); ++i) {
            const int kind = kindOf(inputs[i]->getSemantic());
            if (kind > KIND_POSITION && !sources[kind].present()) {
                sources[kind] = readInput(*inputs[i], kind);
            }
        }
        const std::size_t vertices = sources[KIND_POSITION].count;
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
        for (const Listed& listed : lists) {
            for (std::uint32_t index : listed.object->getGroup()->getIndexData()->getIndexList()) {
                if (index >= vertices) return fail("Fatal: Mesh <triangles> index out of range");
            }
        }
        storeAttributes(mesh, attributes);
        return true;
    }

    // Absent attributes are fine; present ones must cover every position.
    static bool countsMatch(const Sources& sources, std::size_t vertices) {
        if (vertices == 0) return false;
        for (int kind : {KIND_NORMAL, KIND_TANGENT, KIND_BINORMAL}) {
            if (sources[kind].present() && sources[kind].count != vertices) return false;
        }
        return !sources[KIND_TEXCOORD].present() || sources[KIND_TEXCOORD].count >= vertices;
    }

    struct Channel {
        ArraySource source;
        std::size_t offset = 0;
    };
    using Layout = std::array<Channel, KIND_COUNT>;
    using Corner = std::array<std::uint32_t, KIND_COUNT>;
    struct CornerHash {
        std::size_t operator()(const Corner& corner) const {
            std::size_t hash = 0;
            for (std::uint32_t value : corner) hash = hash * 1000003u ^ value;
            return hash;
        }
    };
    using CornerMap = std::unordered_map<Corner, std::uint32_t, CornerHash>;

    Layout layoutOf(domTriangles& triangles, const Sources& fromVertices) {
        Layout layout;
        const domInputLocalOffset_Array& inputs = triangles.getInput_array();
        for (size_t i = 0; i < inputs.getCount(); ++i) {
            const char* semantic = inputs[i]->getSemantic();
            if (semantic != nullptr && std::strcmp(semantic, "VERTEX") == 0) {
                for (int kind = 0; kind < KIND_COUNT; ++kind) {
                    if (fromVertices[kind].present() && !layout[kind].source.present()) {
                        layout[kind] = {fromVertices[kind], inputs[i]->getOffset()};
                    }
                }
                continue;
            }
            const int kind = kindOf(semantic);
            if (kind > KIND_POSITION && !layout[kind].source.present()) {
                layout[kind] = {readInput(*inputs[i], kind), inputs[i]->getOffset()};
            }
        }
        return layout;
    }

    // Separate indices per input: one new vertex per distinct index tuple.
    bool convertPerInput() {
        const Sources fromVertices = vertexSources(element);
        std::vector<Layout> layouts;
        std::array<bool, KIND_COUNT> used{};
        for (const Listed& listed : lists) {
            layouts.push_back(layoutOf(*listed.element, fromVertices));
            if (!layouts.back()[KIND_POSITION].source.present()) {
                return fail("Fatal: Mesh <triangles> without positions");
            }
            for (int kind = 0; kind < KIND_COUNT; ++kind) {
                used[kind] = used[kind] || layouts.back()[kind].source.present();
            }
        }
        std::array<AttributeList, KIND_COUNT> attributes;
        std::map<std::array<const void*, KIND_COUNT>, CornerMap> tuplesPerLayout;
        for (std::size_t t = 0; t < lists.size(); ++t) {
            const Layout& layout = layouts[t];
            std::array<const void*, KIND_COUNT> key;
            for (int kind = 0; kind < KIND_COUNT; ++kind) key[kind] = layout[kind].source.values;
            IndexList indices;
            if (!deindex(*lists[t].object, layout, used, tuplesPerLayout[key], attributes,
                         indices)) {
                return fail("Fatal: Mesh <triangles> index out of range");
            }
            lists[t].object->getGroup()->setIndices(std::move(indices));
        }
        storeAttributes(mesh, attributes);
        return true;
    }

    bool deindex(intTriangles& triangles, const Layout& layout,
                 const std::array<bool, KIND_COUNT>& used, CornerMap& known,
                 std::array<AttributeList, KIND_COUNT>& attributes, IndexList& indices) {
        const std::size_t stride = triangles.getStride();
        const std::size_t corners = triangles.getCornerCount();
        auto* element = static_cast<domTriangles*>(triangles.getElement());
        if (corners == 0) return true;
        const domListOfUInts& p = element->getP()->getValue();
        indices.resize(corners);
        known.reserve(known.size() + corners);
        for (std::size_t c = 0; c < corners; ++c) {
            Corner corner;
            corner.fill(kNoIndex);
            for (int kind = 0; kind < KIND_COUNT; ++kind) {
                if (!layout[kind].source.present()) continue;
                corner[kind] = intTriangles::toIndex(p[c * stride + layout[kind].offset]);
                if (corner[kind] >= layout[kind].source.count) return false;
            }
            auto [entry, added] = known.try_emplace(
                corner, static_cast<std::uint32_t>(attributes[KIND_POSITION].size()));
            if (added) {
                for (int kind = 0; kind < KIND_COUNT; ++kind) {
                    if (!used[kind]) continue;
                    attributes[kind].push_back(layout[kind].source.present()
                                                   ? layout[kind].source.item(corner[kind], kind)
                                                   : math::Vec3());
                }
            }
            indices[c] = entry->second;
        }
        return true;
    }

    void nameMesh() {
        daeElement* geometry = element.getAncestor("geometry");
        mesh.setName(geometry ? geometry->getAttribute("name") : std::string());
    }

    void addGroups() {
        GroupIds ids;
        for (const Listed& listed : lists) {
            materials::MaterialGroup* group = listed.object->getGroup();
            group->setMaterialId(ids.idFor(group->getMaterialName()));
            mesh.addMaterialGroup(group);
        }
    }

    intLibrary& library;
    domMesh& element;
    geometry::Mesh& mesh;
    std::vector<Listed> lists;
};

}  // namespace

intMesh::~intMesh() {
    if (owned) delete mesh;
}

geometry::Mesh* intMesh::releaseMesh() {
    owned = false;
    return mesh;
}

void intMesh::createFrom(daeElement&) {
    mesh = new geometry::Mesh();
    owned = true;
}

void intMesh::fromCOLLADA() {
    MeshConversion conversion(getLibrary(), *static_cast<domMesh*>(getElement()), *mesh);
    if (!conversion.run()) {
        if (owned) delete mesh;
        mesh = nullptr;
    }
}

}  // namespace zelvanor
