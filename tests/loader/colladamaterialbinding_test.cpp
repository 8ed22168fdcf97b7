/*
 * Loads small COLLADA documents into a scene and checks which material each placed object ends up
 * with. The builder functions assemble three flat-coloured materials, geometries whose triangles
 * name a symbol, and nodes that bind that symbol to a material. Imported writes the text to a
 * temporary file, loads it into its own world, and turns an object's material groups into a short
 * string. Both tests compare those strings, so a binding that leaks from one placement to another
 * shows up as a wrong name or colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "colladatestdocs.h"
#include "loader/colladaloader.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"

namespace {

using namespace orvant::test::dae;
using orvant::test::TempFile;
using zelvanor::SceneFactory;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;

// A unit quad whose sources carry the given prefix, so several can live in one document.
std::string quad(const std::string& prefix, const std::string& symbol) {
    // The prefix keeps the ids apart when two quads share a document. The two triangles, 0 1 2 and
    // 0 2 3, share the diagonal from corner 0 to corner 2.
    return source(prefix + "pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
           vertices(prefix + "vtx", {"POSITION"}, {prefix + "pos"}) +
           triangles(symbol, 2, input("VERTEX", prefix + "vtx", 0), "0 1 2 0 2 3");
}

std::string colouredMaterial(const std::string& id) {
    return "<material id=\"" + id + "\" name=\"" + id + "\"><instance_effect url=\"#" + id +
           "-fx\"/></material>";
}

std::string colouredEffect(const std::string& id, const std::string& colour) {
    return "<effect id=\"" + id +
           "-fx\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse>"
           "<color>" +
           colour + "</color></diffuse></lambert></technique></profile_COMMON></effect>";
}

std::string placed(const std::string& node, const std::string& geometryId,
                   const std::string& target) {
    // The bound symbol is fixed to "surface", so a geometry placed here has to be built with that
    // same symbol for the binding to match it.
    return "<node name=\"" + node + "\"><instance_geometry url=\"#" + geometryId +
           "\"><bind_material><technique_common><instance_material symbol=\"surface\" "
           "target=\"#" +
           target +
           "\"/></technique_common></bind_material></instance_geometry>"
           "</node>";
}

// Red "matA", green "matB" and blue "matC", all reached through the symbol "surface".
std::string document(const std::string& geometries, const std::string& nodes) {
    // The full qualification is needed: the two-argument function being defined hides the helper
    // of the same name that the using directive brings in.
    return orvant::test::dae::document(
        library("effects", colouredEffect("matA", "1 0 0 1") + colouredEffect("matB", "0 1 0 1") +
                               colouredEffect("matC", "0 0 1 1")) +
        library("materials",
                colouredMaterial("matA") + colouredMaterial("matB") + colouredMaterial("matC")) +
        library("geometries", geometries) +
        library("visual_scenes", "<visual_scene id=\"vs\">" + nodes + "</visual_scene>") +
        "<scene><instance_visual_scene url=\"#vs\"/></scene>");
}

class Imported {
public:
    explicit Imported(const std::string& text) : file(".dae", text) {
        // Loading happens in the constructor body, when both members already exist. A failed load
        // is recorded with its message but does not stop the test.
        zelvanor::LoadResult loaded = SceneFactory().load(&world, "file://" + file.getPath());
        EXPECT_TRUE(loaded) << loaded.message();
    }
    // The material name and diffuse colour each group of the object is drawn with.
    std::string materialsOf(const std::string& name) {
        ISceneObject* object = world.getObject(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return "";
        std::string text;
        for (auto* group : object->getRenderable()->getMaterialGroups(-1)) {
            zelvanor::materials::Material* material = world.getMaterialById(group->getMaterialId());
            const auto& diffuse = material->getColor().getDiffuse();
            // Components are cut to whole digits, so pure red in matA reads "matA(100)". Several
            // groups would be joined without a separator, and an extra group therefore breaks the
            // comparison.
            text += material->getName() + "(" + std::to_string(int(diffuse.x)) +
                    std::to_string(int(diffuse.y)) + std::to_string(int(diffuse.z)) + ")";
        }
        return text;
    }

    TempFile file;
    OctreeScene world;
};

TEST(ColladaMaterialBindingTest, SameSymbolInDifferentGeometriesKeepsEachBinding) {
    Imported imported(document(
        geometry("g1", "One", quad("a", "surface")) + geometry("g2", "Two", quad("b", "surface")),
        placed("a", "g1", "matA") + placed("b", "g2", "matB")));
    EXPECT_EQ(imported.materialsOf("a"), "matA(100)");
    EXPECT_EQ(imported.materialsOf("b"), "matB(010)");
}

TEST(ColladaMaterialBindingTest, OneGeometryPlacedWithDifferentBindingsKeepsEachBinding) {
    // Nodes a and c repeat matA around matB, and d adds a third material, so neither the first nor
    // the last binding can stand in for all four.
    Imported imported(document(geometry("g", "Quad", quad("a", "surface")),
                               placed("a", "g", "matA") + placed("b", "g", "matB") +
                                   placed("c", "g", "matA") + placed("d", "g", "matC")));
    EXPECT_EQ(imported.materialsOf("a"), "matA(100)");
    EXPECT_EQ(imported.materialsOf("b"), "matB(010)");
    EXPECT_EQ(imported.materialsOf("c"), "matA(100)");
    EXPECT_EQ(imported.materialsOf("d"), "matC(001)");
}

}  // namespace
