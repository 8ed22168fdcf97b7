/*
 * Lays out on disk the folder tree a viewer run works in: the town generator fills a temporary
 * folder named after the running test and process, and a COLLADA document written here can then
 * take the place of the generated data. That document is joined as text from a table of boxes, a
 * table of colours and a ground grid computed in loops. Geometries, nodes, materials and effects
 * find one another by id strings, so an id changed in one builder must be changed in those that
 * refer to it. makeDemoLayout has to come first, because useStillScene empties and refills the
 * data folder whose path it sets.
 */
#include "viewerlayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvanttest {

namespace {

namespace fs = std::filesystem;

// Opposite corners in scene units with Y up, min below max on each axis. The material must be a
// name from kColours, because boxNode turns it into a reference to that material's id.
struct Box {
    const char* name;
    float min[3];
    float max[3];
    const char* material;
};

// The boxes stand on the ground: their lower y is 10, the height groundGeometry uses, and they lie
// within its extent of -220 to 60 in x and z.
const Box kBoxes[] = {
    {"red_house", {-10.0f, 10.0f, -90.0f}, {5.0f, 25.0f, -80.0f}, "red"},
    {"yellow_house", {-40.0f, 10.0f, -75.0f}, {-25.0f, 20.0f, -60.0f}, "yellow"},
    {"blue_tower", {-170.0f, 10.0f, -130.0f}, {-140.0f, 30.0f, -115.0f}, "blue"},
};

// Material id and diffuse colour as red, green, blue and alpha. The ground node refers to green by
// name, so that row has to stay.
const char* const kColours[][2] = {
    {"green", "0.2 0.7 0.2 1"},
    {"red", "0.9 0.1 0.1 1"},
    {"yellow", "0.9 0.9 0.1 1"},
    {"blue", "0.1 0.2 0.9 1"},
};

// A unit cube, faces wound counter-clockwise seen from outside; (position, normal) pairs.
const char* const kCubeIndices =
    "0 0 2 0 3 0 0 0 3 0 1 0 "
    "4 1 5 1 7 1 4 1 7 1 6 1 "
    "0 2 4 2 6 2 0 2 6 2 2 2 "
    "1 3 3 3 7 3 1 3 7 3 5 3 "
    "0 4 1 4 5 4 0 4 5 4 4 4 "
    "2 5 6 5 7 5 2 5 7 5 3 5";

// One cube per box, its triangles bound to a symbol of the box's own.
std::string cubeGeometry(const std::string& id) {
    // Starts with the quote that closes the count attribute, so the text before it must end in the
    // bare number: "8" plus this gives count="8" stride="3".
    const std::string accessor =
        "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
        "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n";
    // Corner numbers follow x + 2y + 4z, so corner 5 is (1, 0, 1). The normals run -z, +z, -x, +x,
    // -y, +y, and kCubeIndices relies on both orders. Its six rows of two triangles give the count
    // of 12.
    return "<geometry id=\"" + id + "\" name=\"" + id + "\"><mesh>\n<source id=\"" + id +
           "-pos\"><float_array id=\"" + id +
           "-pos-array\" count=\"24\">0 0 0 1 0 0 0 1 0 1 1 0 0 0 1 1 0 1 0 1 1 1 1 1</float_array>"
           "<technique_common><accessor source=\"#" +
           id + "-pos-array\" count=\"8" + accessor + "<source id=\"" + id +
           "-nrm\"><float_array id=\"" + id +
           "-nrm-array\" count=\"18\">0 0 -1 0 0 1 -1 0 0 1 0 0 0 -1 0 0 1 0</float_array>"
           "<technique_common><accessor source=\"#" +
           id + "-nrm-array\" count=\"6" + accessor + "<vertices id=\"" + id +
           "-vtx\"><input semantic=\"POSITION\" source=\"#" + id +
           "-pos\"/></vertices>\n<triangles material=\"" + id +
           "-surface\" count=\"12\"><input semantic=\"VERTEX\" source=\"#" + id +
           "-vtx\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#" + id +
           "-nrm\" offset=\"1\"/><p>" + kCubeIndices + "</p></triangles>\n</mesh></geometry>\n";
}

// Stretches and moves the unit cube onto the box with a matrix written row by row: the size on the
// diagonal, the min corner in the last column. For red_house that is size 15, 15, 10 and offset
// -10, 10, -90, so cube corner (1, 1, 1) lands on (5, 25, -80).
std::string boxNode(const Box& box) {
    std::ostringstream node;
    float size[3];
    for (int i = 0; i < 3; ++i) size[i] = box.max[i] - box.min[i];
    // The symbol has to equal the material attribute cubeGeometry writes on its triangles, here
    // the box name with "-cube-surface"; otherwise the colour is not bound to the cube.
    node << "<node id=\"" << box.name << "\" name=\"" << box.name << "\"><matrix>" << size[0]
         << " 0 0 " << box.min[0] << " 0 " << size[1] << " 0 " << box.min[1] << " 0 0 " << size[2]
         << " " << box.min[2] << " 0 0 0 1</matrix>"
         << "<instance_geometry url=\"#" << box.name << "-cube\"><bind_material><technique_common>"
         << "<instance_material symbol=\"" << box.name << "-cube-surface\" target=\"#"
         << box.material << "\"/>"
         << "</technique_common></bind_material></instance_geometry></node>\n";
    return node.str();
}

// The ground as a grid of 10-unit squares at height 10, facing up: the walker's wheels and body
// meet triangles of a size the physics handles well.
std::string groundGeometry() {
    // 28 squares of 10 units from -220 reach to 60 on both axes.
    const int tiles = 28;
    const float origin = -220.0f, tile = 10.0f, height = 10.0f;
    std::ostringstream positions, indices;
    // Both loops include the end value, because 28 squares in a row need 29 corners.
    for (int row = 0; row <= tiles; ++row) {
        for (int column = 0; column <= tiles; ++column) {
            positions << origin + column * tile << " " << height << " " << origin + row * tile
                      << " ";
        }
    }
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            // Corners of one square: a and b on this row, c and d on the next. Row 1, column 2
            // gives 31, 32, 60 and 61. The triangles a c d and a d b are counter-clockwise seen
            // from above, so they face up; the 0 after each corner picks the single normal.
            int a = row * (tiles + 1) + column, b = a + 1, c = a + tiles + 1, d = c + 1;
            indices << a << " 0 " << c << " 0 " << d << " 0 " << a << " 0 " << d << " 0 " << b
                    << " 0 ";
        }
    }
    // 29 times 29 gives 841 corners; the float array counts single numbers, hence 2523 there and
    // 841 in the accessor.
    int vertices = (tiles + 1) * (tiles + 1);
    return "<geometry id=\"ground\" name=\"ground\"><mesh>\n<source id=\"ground-pos\">"
           "<float_array id=\"ground-pos-array\" count=\"" +
           std::to_string(vertices * 3) + "\">" + positions.str() +
           "</float_array><technique_common><accessor source=\"#ground-pos-array\" count=\"" +
           std::to_string(vertices) +
           "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n"
           "<source id=\"ground-nrm\"><float_array id=\"ground-nrm-array\" count=\"3\">0 1 0"
           "</float_array><technique_common><accessor source=\"#ground-nrm-array\" count=\"1\" "
           "stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n"
           "<vertices id=\"ground-vtx\"><input semantic=\"POSITION\" source=\"#ground-pos\"/>"
           "</vertices>\n<triangles material=\"ground-surface\" count=\"" +
           std::to_string(tiles * tiles * 2) +
           "\"><input semantic=\"VERTEX\" source=\"#ground-vtx\" offset=\"0\"/>"
           "<input semantic=\"NORMAL\" source=\"#ground-nrm\" offset=\"1\"/><p>" +
           indices.str() + "</p></triangles>\n</mesh></geometry>\n";
}

// Needs no matrix, since the ground's positions are already in scene units.
std::string groundNode() {
    return "<node id=\"ground\" name=\"ground\"><instance_geometry url=\"#ground\">"
           "<bind_material><technique_common><instance_material symbol=\"ground-surface\" "
           "target=\"#green\"/></technique_common></bind_material></instance_geometry></node>\n";
}

std::string stillSceneDocument() {
    std::string effects, materials, geometries = groundGeometry(), nodes = groundNode();
    // A colour takes two elements: the material, which nodes refer to, and the effect it points
    // to, which holds the colour itself.
    for (const auto& colour : kColours) {
        std::string name = colour[0];
        effects += "<effect id=\"" + name + "-fx\"><profile_COMMON><technique sid=\"common\">" +
                   "<lambert><diffuse><color>" + colour[1] +
                   "</color></diffuse></lambert></technique></profile_COMMON></effect>\n";
        materials += "<material id=\"" + name + "\" name=\"" + name +
                     "\"><instance_effect url=\"#" + name + "-fx\"/></material>\n";
    }
    for (const Box& box : kBoxes) {
        geometries += cubeGeometry(std::string(box.name) + "-cube");
        nodes += boxNode(box);
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "<asset><up_axis>Y_UP</up_axis></asset>\n"
           "<library_effects>" +
           effects +
           "</library_effects>\n"
           "<library_materials>" +
           materials +
           "</library_materials>\n"
           "<library_geometries>" +
           geometries +
           "</library_geometries>\n"
           "<library_visual_scenes><visual_scene id=\"town\">" +
           nodes +
           "</visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#town\"/></scene>\n</COLLADA>\n";
}

}  // namespace

// Must be called while a test is running, because the folder takes its name from the current test.
ViewerLayout makeDemoLayout(const std::string& edition) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have names such as Prints.../WithDisplay, and the slash would otherwise
    // start a subfolder.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    ViewerLayout layout;
    layout.root = ::testing::TempDir() + "orvant_viewer_" + name + "_" + std::to_string(getpid());
    // Process ids come round again, so a folder left by an earlier run may bear the same name.
    fs::remove_all(layout.root);
    // The generator's normal output is dropped, but its error messages still reach the test log.
    std::string command = std::string(ORVANT_TOWNGEN) + " --out '" + layout.root + "' --edition " +
                          edition + " --size small > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    layout.workdir = layout.root + "/bin";
    layout.dataFolder = layout.root + (edition == "xiv" ? "/secxiv" : "/secxxilite");
    return layout;
}

void useStillScene(const ViewerLayout& layout) {
    fs::remove_all(layout.dataFolder);
    fs::create_directories(layout.dataFolder);
    // The temporary stream is closed at the end of the statement, so the document is written out
    // before a viewer can be started on it.
    std::ofstream(layout.dataFolder + "/still.dae") << stillSceneDocument();
}

}  // namespace orvanttest
