/*
 * Writes objects as a COLLADA 1.4.1 document, from top to bottom. writeCollada collects the
 * material names in use, then writes the materials, one geometry for each pair of object and
 * material, and a scene with one node per object. These parts refer to each other by ids built
 * from object and material names, so a change to how an id is formed must be made on both sides,
 * and object names must differ from each other.
 */
#include "colladawriter.h"

#include <cstdio>
#include <fstream>
#include <set>

#include "palette.h"

namespace towngen {
namespace {

// Cuts at the last dot, so wall.old.png gives wall.old. Without a dot, rfind returns npos and
// substr keeps the whole name.
std::string baseName(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// components may be at most 3, the size of v; with 2, as for texture coordinates, z is dropped. A
// line ends after every fourth value, so three components make 12 numbers a line.
void writeFloats(std::ostream& out, const std::vector<P3>& values, int components) {
    char buffer[48];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float v[3] = {values[i].x, values[i].y, values[i].z};
        for (int c = 0; c < components; ++c) {
            std::snprintf(buffer, sizeof buffer, "%.7g", v[c]);
            out << buffer << ((c + 1 == components) ? (i % 4 == 3 ? "\n" : " ") : " ");
        }
    }
}

void writeSource(std::ostream& out, const std::string& id, const std::vector<P3>& values,
                 const char* params) {
    // With one letter per component, the string gives the stride as well as the names: XYZ is 3,
    // ST is 2. Ten values with ST give an array count of 20 and an accessor count of 10.
    int components = static_cast<int>(std::string(params).size());
    out << "      <source id=\"" << id << "\">\n        <float_array id=\"" << id
        << "-array\" count=\"" << values.size() * components << "\">";
    writeFloats(out, values, components);
    out << "</float_array>\n        <technique_common>\n          <accessor source=\"#" << id
        << "-array\" count=\"" << values.size() << "\" stride=\"" << components << "\">\n";
    for (int c = 0; c < components; ++c)
        out << "            <param name=\"" << params[c] << "\" type=\"float\"/>\n";
    out << "          </accessor>\n        </technique_common>\n      </source>\n";
}

void writeGeometry(std::ostream& out, const std::string& id, const std::string& name,
                   const std::string& material, const Batch& batch) {
    out << "    <geometry id=\"" << id << "\" name=\"" << name << "\">\n      <mesh>\n";
    writeSource(out, id + "-positions", batch.positions, "XYZ");
    writeSource(out, id + "-normals", batch.normals, "XYZ");
    writeSource(out, id + "-texcoords", batch.texcoords, "ST");
    writeSource(out, id + "-tangents", batch.tangents, "XYZ");
    writeSource(out, id + "-binormals", batch.binormals, "XYZ");
    out << "      <vertices id=\"" << id << "-vertices\">\n";
    // Entry i here goes with entry i of sources, whose names must match the suffixes used above.
    // All five inputs share one index, so each list of the batch needs an entry for every
    // position.
    const char* semantics[] = {"POSITION", "NORMAL", "TEXCOORD", "TANGENT", "BINORMAL"};
    const char* sources[] = {"positions", "normals", "texcoords", "tangents", "binormals"};
    for (int i = 0; i < 5; ++i)
        out << "        <input semantic=\"" << semantics[i] << "\" source=\"#" << id << "-"
            << sources[i] << "\"/>\n";
    out << "      </vertices>\n      <triangles material=\"" << material << "\" count=\""
        << batch.triangleCount() << "\">\n        <input semantic=\"VERTEX\" source=\"#" << id
        << "-vertices\" offset=\"0\"/>\n        <p>";
    // Triangles share no vertices: the indices just count up, and each three positions in a row
    // form one triangle. Twelve positions give 0 to 11, to go with a triangle count of 4.
    for (std::size_t i = 0; i < batch.positions.size(); ++i)
        out << i << ((i % 24 == 23) ? "\n" : " ");
    out << "</p>\n      </triangles>\n    </mesh>\n    </geometry>\n";
}

void writeMaterials(std::ostream& out, const std::set<std::string>& used, TownEdition edition,
                    const std::string& texturesUri) {
    std::vector<MaterialRecipe> recipes;
    // Filtering the full list keeps its order, and a material is written once however many objects
    // use it.
    for (const MaterialRecipe& m : allMaterials(edition))
        if (used.count(m.name)) recipes.push_back(m);
    out << "  <library_images>\n";
    for (const MaterialRecipe& m : recipes)
        out << "    <image id=\"" << m.name << "-image\" name=\"" << baseName(m.texture)
            << "\">\n      <init_from>" << texturesUri << m.texture
            << "</init_from>\n    </image>\n";
    out << "  </library_images>\n  <library_materials>\n";
    for (const MaterialRecipe& m : recipes)
        out << "    <material id=\"" << m.name << "\" name=\"" << m.name
            << "\">\n      <instance_effect url=\"#" << m.name << "-effect\"/>\n    </material>\n";
    out << "  </library_materials>\n  <library_effects>\n";
    // The ids form a chain from the diffuse texture to the sampler, the surface and then the image
    // declared above, so the suffixes have to agree.
    for (const MaterialRecipe& m : recipes) {
        out << "    <effect id=\"" << m.name << "-effect\">\n      <profile_COMMON>\n"
            << "        <newparam sid=\"" << m.name
            << "-surface\">\n          <surface type=\"2D\">"
            << "<init_from>" << m.name << "-image</init_from></surface>\n        </newparam>\n"
            << "        <newparam sid=\"" << m.name << "-sampler\">\n          <sampler2D><source>"
            << m.name << "-surface</source></sampler2D>\n        </newparam>\n"
            << "        <technique sid=\"common\">\n          <lambert>\n"
            << "            <emission><color>0 0 0 1</color></emission>\n"
            << "            <diffuse><texture texture=\"" << m.name
            << "-sampler\" texcoord=\"UVSET0\"/></diffuse>\n"
            << "          </lambert>\n        </technique>\n      </profile_COMMON>\n"
            << "    </effect>\n";
    }
    out << "  </library_effects>\n";
}

}  // namespace

bool writeCollada(const std::string& path, TownEdition edition,
                  const std::vector<NamedObject>& objects, const std::string& texturesUri) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        << "  <asset>\n    <contributor><authoring_tool>orvant-towngen</authoring_tool>"
        << "</contributor>\n    <created>2000-01-01T00:00:00Z</created>\n"
        << "    <modified>2000-01-01T00:00:00Z</modified>\n"
        << "    <unit name=\"meter\" meter=\"1\"/>\n    <up_axis>Y_UP</up_axis>\n  </asset>\n";
    // Materials come before geometry in the document, so the names in use are gathered in a pass
    // of their own.
    std::set<std::string> used;
    for (const NamedObject& o : objects)
        for (const auto& entry : o.mesh.batches()) used.insert(entry.first);
    writeMaterials(out, used, edition, texturesUri);
    out << "  <library_geometries>\n";
    // The id, object name plus material name, is what the instance_geometry url in the nodes below
    // points to.
    for (const NamedObject& o : objects)
        for (const auto& [material, batch] : o.mesh.batches())
            writeGeometry(out, o.name + "-" + material, o.name + "Shape", material, batch);
    out << "  </library_geometries>\n  <library_visual_scenes>\n"
        << "    <visual_scene id=\"town\" name=\"town\">\n";
    for (const NamedObject& o : objects) {
        // The matrix is the identity, so mesh positions must already be in the coordinates of the
        // whole town.
        out << "      <node id=\"" << o.name << "\" name=\"" << o.name << "\">\n"
            << "        <matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>\n";
        // The symbol has to equal the material attribute of the triangles, and the target the id
        // in library_materials; both are the material's name.
        for (const auto& entry : o.mesh.batches())
            out << "        <instance_geometry url=\"#" << o.name << "-" << entry.first
                << "\">\n          <bind_material><technique_common><instance_material symbol=\""
                << entry.first << "\" target=\"#" << entry.first
                << "\"/></technique_common></bind_material>\n        </instance_geometry>\n";
        out << "      </node>\n";
    }
    out << "    </visual_scene>\n  </library_visual_scenes>\n"
        << "  <scene>\n    <instance_visual_scene url=\"#town\"/>\n  </scene>\n</COLLADA>\n";
    // Closing flushes the buffer, so a write error such as a full disk may show only now. The
    // state is tested afterwards and still holds errors from earlier writes.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace towngen
