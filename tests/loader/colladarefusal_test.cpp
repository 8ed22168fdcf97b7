#include <gtest/gtest.h>

#include <string>

#include "colladatestdocs.h"
#include "loader/colladaloader.h"
#include "scene/octreescene.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::SceneFactory;

// The COLLADA root of version 1.5 and its namespace.
const std::string kCollada15 =
    "<?xml version=\"1.0\"?><COLLADA xmlns=\"http://www.collada.org/2008/03/COLLADASchema\" "
    "version=\"1.5.0\"><asset/></COLLADA>";

// Starts with the little-endian byte order mark and puts a zero byte after each character, so "<"
// becomes FF FE 3C 00. This is valid UTF-16 for ASCII text only.
std::string utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += {c, '\0'};
    return wide;
}

// A complete document whose scene does show its geometry, so the only thing wrong with it is that
// the mesh has a line and no polygons.
const std::string kLines =
    library("geometries",
            geometry("g", "Wire",
                     source("pos", {0, 0, 0, 1, 0, 0}, 3) + vertices("v", {"POSITION"}, {"pos"}) +
                         "<lines count=\"1\">" + input("VERTEX", "v", 0) + "<p>0 1</p></lines>")) +
    library("visual_scenes",
            "<visual_scene id=\"vs\"><node name=\"n\"><instance_geometry url=\"#g\"/></node>"
            "</visual_scene>");

// The expected text is split into message, the general failure, and reason, the cause found in the
// document; the test joins them with ": ".
struct RefusalCase {
    const char* name;
    std::string text;
    const char* message;
    const char* reason;
};

class ColladaRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ColladaRefusalTest, SaysWhyInOneLine) {
    const RefusalCase& c = GetParam();
    orvant::test::TempFile file(".dae", c.text);
    zelvanor::scene::OctreeScene world;
    zelvanor::LoadResult result = SceneFactory().load(&world, "file://" + file.getPath());
    ASSERT_FALSE(result) << "no failure reported";
    EXPECT_EQ(result.reason(), std::string(c.message) + ": " + c.reason);
    EXPECT_EQ(result.file(), file.getPath());
}

// The cases fail at different stages: two when the file is read, one for want of a visual scene,
// and three after a scene was found but gave no objects.
INSTANTIATE_TEST_SUITE_P(
    Documents, ColladaRefusalTest,
    ::testing::Values(
        RefusalCase{"OnlyLines", document(kLines), "No objects were loaded into world",
                    "only lines, no polygons"},
        RefusalCase{"Collada15", kCollada15, "DAE file load failure",
                    "COLLADA 1.5 documents are not read"},
        RefusalCase{"Utf16", utf16(document(kLines)), "DAE file load failure",
                    "UTF-16 text is not read"},
        RefusalCase{
            "NoGeometryAtAll",
            document(library("visual_scenes",
                             "<visual_scene id=\"vs\"><node name=\"camera\"/></visual_scene>")),
            "No objects were loaded into world", "no geometry"},
        RefusalCase{"NoVisualSceneNorGeometry", document("<asset/>"),
                    "No <visual_scene> in DAE file", "no geometry"},
        RefusalCase{
            "BrokenMesh",
            document(library("geometries", geometry("g", "Bad",
                                                    source("pos", {0, 0, 0}, 3) +
                                                        vertices("v", {"POSITION"}, {"pos"}))) +
                     library("visual_scenes",
                             "<visual_scene id=\"vs\"><node name=\"n\"><instance_geometry "
                             "url=\"#g\"/></node></visual_scene>")),
            "No objects were loaded into world",
            "Found Mesh element without <triangles>. Bailing out"}),
    [](const auto& info) { return info.param.name; });

// This document has usable geometry but no visual scene. The message is the same as in
// NoVisualSceneNorGeometry, but without ": no geometry", so no stray colon may remain.
TEST(ColladaRefusalTest, AMessageWithoutReasonStandsAlone) {
    orvant::test::TempFile file(
        ".dae", document(library("geometries", geometry("g", "Quad", quadMesh("stone")))));
    zelvanor::scene::OctreeScene world;
    zelvanor::LoadResult result = SceneFactory().load(&world, "file://" + file.getPath());
    EXPECT_EQ(result.reason(), "No <visual_scene> in DAE file");
}

}  // namespace
