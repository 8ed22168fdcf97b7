/*
 * Assembles COLLADA documents from string pieces and turns each into three seeds: the document
 * itself, the scene file the engine saves after importing it, and a second scene file with changed
 * materials. The import works from a path, so each document first goes to a scratch folder that is
 * removed at the end. Ids and symbols link the pieces across strings, so renaming one means
 * following it through the others. A document that is refused, or a scene that cannot be saved,
 * ends the process with status 1.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "loader/cboloader.h"
#include "loader/colladaloader.h"
#include "materials/material.h"
#include "scene/octreescene.h"
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

// Leaves the COLLADA element open; document() appends the closing tag after the scene.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
    "<asset><up_axis>Y_UP</up_axis></asset>\n";

// A textured quad with positions, normals and texture coordinates indexed separately.
const char kQuad[] =
    "<library_geometries><geometry id=\"quad\" name=\"Quad\"><mesh>\n"
    "<source id=\"p\"><float_array id=\"pa\" count=\"12\">0 0 0 1 0 0 1 1 0 0 1 0</float_array>"
    "<technique_common><accessor source=\"#pa\" count=\"4\" stride=\"3\"><param name=\"X\" "
    "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
    "</accessor></technique_common></source>\n"
    "<source id=\"n\"><float_array id=\"na\" count=\"3\">0 0 1</float_array><technique_common>"
    "<accessor source=\"#na\" count=\"1\" stride=\"3\"/></technique_common></source>\n"
    "<source id=\"t\"><float_array id=\"ta\" count=\"8\">0 0 1 0 1 1 0 1</float_array>"
    "<technique_common><accessor source=\"#ta\" count=\"4\" stride=\"2\"/></technique_common>"
    "</source>\n"
    "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
    "<triangles material=\"stone\" count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><input "
    "semantic=\"TEXCOORD\" source=\"#t\" offset=\"2\" set=\"0\"/>"
    "<p>0 0 0 1 0 1 2 0 2 0 0 0 2 0 2 3 0 3</p></triangles>\n"
    "</mesh></geometry></library_geometries>\n";

// Offers one textured and one plain material. stoneMat reaches its picture through a chain of
// names: effect fx, sampler samp, surface surf, image img and then textures/stone.jpg, which is
// not written to the scratch folder. water leads to effect red, which holds just a colour.
const char kLook[] =
    "<library_images><image id=\"img\"><init_from>textures/stone.jpg</init_from></image>"
    "</library_images>\n"
    "<library_effects><effect id=\"fx\"><profile_COMMON>"
    "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
    "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
    "<technique sid=\"common\"><lambert><diffuse><texture texture=\"samp\" texcoord=\"uv\"/>"
    "</diffuse></lambert></technique></profile_COMMON></effect>"
    "<effect id=\"red\"><profile_COMMON><technique sid=\"common\"><lambert><diffuse>"
    "<color>0.8 0.1 0.1 1</color></diffuse></lambert></technique></profile_COMMON></effect>"
    "</library_effects>\n"
    "<library_materials><material id=\"stoneMat\" name=\"Stone\"><instance_effect url=\"#fx\"/>"
    "</material><material id=\"water\" name=\"water\"><instance_effect url=\"#red\"/></material>"
    "</library_materials>\n";

// Places the quad with its symbol "stone", the name its triangles use, bound to the given material
// id. The "#" is added here, so the caller passes the bare id: bound("water") gives the same shape
// in the plain colour.
std::string bound(const std::string& target) {
    return "<instance_geometry url=\"#quad\"><bind_material><technique_common>"
           "<instance_material symbol=\"stone\" target=\"#" +
           target +
           "\"/>"
           "</technique_common></bind_material></instance_geometry>";
}

// Wraps the nodes in a single visual scene behind the shared libraries. The markup goes in
// unescaped, so it must already be well-formed XML.
std::string document(const std::string& nodes) {
    // The first piece has to become a std::string, since two character arrays cannot be added.
    return std::string(kHeader) + kLook + kQuad +
           "<library_visual_scenes><visual_scene id=\"vs\">" + nodes +
           "</visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#vs\"/></scene>\n</COLLADA>\n";
}

// Every other polygon form, shading kind, transform element, a library node and a skin, in a
// centimetre Z-up document.
const char kForms[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
    "<asset><unit meter=\"0.01\"/><up_axis>Z_UP</up_axis></asset>\n"
    "<library_effects><effect id=\"glass\"><profile_COMMON><technique sid=\"t\"><blinn>"
    "<emission><color>0 0 0 1</color></emission><ambient><color>0.1 0.1 0.1 1</color></ambient>"
    "<diffuse><color>0.5 0.7 0.9 1</color></diffuse><specular><color>1 1 1 1</color></specular>"
    "<shininess><float>40</float></shininess><transparent opaque=\"RGB_ZERO\"><color>0.6 0.6 0.6 "
    "1</color></transparent><transparency><float>1</float></transparency></blinn></technique>"
    "</profile_COMMON></effect><effect id=\"lamp\"><profile_COMMON><technique sid=\"t\">"
    "<constant><emission><color>1 1 0.5 1</color></emission></constant></technique>"
    "</profile_COMMON></effect></library_effects>\n"
    "<library_materials><material id=\"g\" name=\"Glass\"><instance_effect url=\"#glass\"/>"
    "</material><material id=\"l\" name=\"Lamp\"><instance_effect url=\"#lamp\"/></material>"
    "</library_materials>\n"
    "<library_geometries><geometry id=\"forms\" name=\"Forms\"><mesh>\n"
    "<source id=\"p\"><float_array id=\"pa\" count=\"24\">0 0 0 3 0 0 3 3 0 0 3 0 1 1 0 2 1 0 "
    "2 2 0 1 2 0</float_array><technique_common><accessor source=\"#pa\" count=\"8\" "
    "stride=\"3\"/></technique_common></source>\n"
    "<source id=\"n\"><float_array id=\"na\" count=\"3\">0 0 1</float_array><technique_common>"
    "<accessor source=\"#na\" count=\"1\" stride=\"3\"/></technique_common></source>\n"
    "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
    "<polylist material=\"glass\" count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><vcount>3 5</vcount>"
    "<p>0 0 1 0 2 0 0 0 1 0 5 0 4 0 3 0</p></polylist>\n"
    "<polygons material=\"lamp\" count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><ph><p>0 1 2 3</p><h>4 7 6 5</h></ph></polygons>\n"
    "<tristrips material=\"glass\" count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><p>1 2 0 3</p></tristrips>\n"
    "<trifans material=\"lamp\" count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><p>4 5 6 7</p></trifans>\n"
    "<lines count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1</p>"
    "</lines>\n"
    "</mesh></geometry></library_geometries>\n"
    "<library_controllers><controller id=\"skin\"><skin source=\"#forms\"><bind_shape_matrix>"
    "1 0 0 5 0 0 -1 0 0 1 0 0 0 0 0 1</bind_shape_matrix><joints/><vertex_weights count=\"0\"/>"
    "</skin></controller></library_controllers>\n"
    "<library_nodes><node id=\"shed\" name=\"shed\"><lookat>0 0 5 0 0 0 0 1 0</lookat>"
    "<skew>30 0 1 0 1 0 0</skew><instance_geometry url=\"#forms\"><bind_material>"
    "<technique_common><instance_material symbol=\"glass\" target=\"#g\"/><instance_material "
    "symbol=\"lamp\" target=\"#l\"/></technique_common></bind_material></instance_geometry>"
    "</node></library_nodes>\n"
    "<library_visual_scenes><visual_scene id=\"vs\"><node name=\"yard\"><scale>2 2 2</scale>"
    "<node name=\"moved\"><translate>10 0 0</translate><instance_node url=\"#shed\"/></node>"
    "<node name=\"body\"><instance_controller url=\"#skin\"/></node></node></visual_scene>"
    "</library_visual_scenes>\n"
    "<scene><instance_visual_scene url=\"#vs\"/></scene>\n</COLLADA>\n";

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The scene file the engine writes for the imported document; with cutOut, its materials have
// the alpha cutoff and both sides that only the section after the objects holds.
void writeSceneFileSeed(const std::string& folder, const std::string& name,
                        const std::string& daePath, bool cutOut = false) {
    zelvanor::scene::OctreeScene scene;
    zelvanor::LoadResult loaded = zelvanor::SceneFactory().load(&scene, "file://" + daePath);
    if (!loaded) {
        std::fprintf(stderr, "seed document refused: %s\n", loaded.message().c_str());
        std::exit(1);
    }
    // cutOut is part of the loop condition, so without it the materials stay as imported. The
    // change has to come between the import and the save to end up in the file.
    for (int id = 0; cutOut && id < scene.getNumMaterials(); ++id) {
        scene.getMaterial(id)->setAlphaCutoff(0.5f);
        scene.getMaterial(id)->setDoubleSided(true);
    }
    // Both variants of a document use this same path, for example forms.dae.cbo in the scratch
    // folder. Each call removes the file once it has been read, which also lets the folder be
    // deleted at the end.
    std::string cboPath = daePath + ".cbo";
    if (!zelvanor::CboLoader::save(&scene, cboPath)) std::exit(1);
    writeSeed(folder, "cbo", name, readAll(cboPath));
    std::remove(cboPath.c_str());
}

}  // namespace

void writeSceneSeeds(const std::string& folder) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char scratch[] = "/tmp/orvant-fuzz-seeds-XXXXXX";
    if (!mkdtemp(scratch)) std::exit(1);
    // In hierarchy.dae the roof inherits the transforms of the house, the last one listed acting
    // first. Its matrix puts its origin at (0,4,0); the scale makes that (0,8,0), the turn about Y
    // leaves it there, and the translation moves it to (1,10,3). forms.dae is a complete document
    // already and does not pass through document().
    const std::pair<const char*, std::string> documents[] = {
        {"one_node.dae", document("<node id=\"a\" name=\"wall\">" + bound("stoneMat") + "</node>")},
        {"hierarchy.dae",
         document("<node id=\"a\" name=\"house\"><translate>1 2 3</translate>"
                  "<rotate>0 1 0 90</rotate><scale>2 2 2</scale>" +
                  bound("stoneMat") +
                  "<node id=\"b\" name=\"roof\"><matrix>1 0 0 0 0 1 0 4 0 0 1 0 0 0 0 1</matrix>" +
                  bound("water") + "</node></node>")},
        {"forms.dae", kForms},
    };
    for (const auto& [name, text] : documents) {
        writeSeed(folder, "collada", name, text);
        std::string path = std::string(scratch) + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the import below reads it. A named stream would still be open at that
        // point and might hold back part of the text.
        std::ofstream(path, std::ios::binary) << text;
        writeSceneFileSeed(folder, std::string(name) + ".cbo", path);
        // Imports the document afresh, so the changed materials never reach the plain scene file.
        writeSceneFileSeed(folder, std::string(name) + ".cut_out.cbo", path, true);
        std::remove(path.c_str());
    }
    // rmdir removes only an empty folder, so every document and scene file must be gone by now.
    rmdir(scratch);
}

}  // namespace orvant::fuzz
