/*
 * Runs the prep tool as a child process on glTF documents built in memory, and judges it by exit
 * status, printed text and the files it leaves. A test adjusts a Builder model, writes it into a
 * TempFolder and passes the returned path to runTool, whose output holds both streams and so
 * doubles as the failure message. The cutoff test goes further and loads the built scene file back
 * through CboLoader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gltf_builder.h"
#include "loader/cboloader.h"
#include "materials/material.h"
#include "prepscene_testing.h"
#include "scene/octreescene.h"

namespace {

using orvant::test::gltf::Builder;
using orvantprep::testing::contains;
using orvantprep::testing::jsonNumber;
using orvantprep::testing::runTool;
using orvantprep::testing::TempFolder;
using orvantprep::testing::ToolRun;

// A 1 x 1 PNG.
const std::vector<unsigned char> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
    0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
    0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Two placed triangles, painted with an image held inside the document.
std::string paintedBench() {
    Builder b = Builder::triangle();
    int second = b.node("bench2", 0);
    b.model.nodes[second].translation = {3, 0, 0};
    // A glTF scene draws the nodes reached from its root list, so the second node has to be listed
    // here to count as placed.
    b.model.scenes[0].nodes.push_back(second);
    tinygltf::Image image;
    image.bufferView = b.addView(kPng.data(), kPng.size());
    image.mimeType = "image/png";
    b.model.images.push_back(image);
    b.model.textures.emplace_back();
    // Source, texture index and material index are positions in the model's arrays: each 0 means
    // the entry pushed here, which holds while the starting model brings no images, textures or
    // materials of its own.
    b.model.textures[0].source = 0;
    tinygltf::Material material;
    material.name = "banco";
    material.pbrMetallicRoughness.baseColorTexture.index = 0;
    b.model.materials.push_back(material);
    b.model.meshes[0].primitives[0].material = 0;
    return b.binary();
}

TEST(GltfPrepTest, BuildWritesTheEmbeddedImageBesideTheSceneFile) {
    // Two folders, so that the listing of the target below shows what the build wrote and not the
    // input document.
    TempFolder source, target;
    std::string document = source.write("bench.glb", paintedBench());
    std::string output = target.file("bench.cbo");
    ToolRun run = runTool("build " + document + " -o " + output);
    ASSERT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, "2 objects from 1 inputs")) << run.out;
    // The whole listing is compared, so a stray file fails too. entries() sorts by byte value and
    // '-' comes before '.', which puts the image first.
    EXPECT_EQ((std::vector<std::string>{"bench-image0.png", "bench.cbo"}), target.entries());

    ToolRun info = runTool("info --json " + output);
    ASSERT_EQ(0, info.status) << info.out;
    // Triangles are counted per placement: one triangle placed by two nodes gives 2.
    EXPECT_EQ(2, jsonNumber(info.out, "triangles")) << info.out;
}

// What only glTF gives a material, a cutoff of its own and both sides drawn, reaches the scene
// file the build writes.
TEST(GltfPrepTest, BuildKeepsAMaterialsCutoffAndBothSides) {
    Builder b = Builder::triangle();
    tinygltf::Material material;
    material.name = "grade";
    material.alphaMode = "MASK";
    // Both values differ from glTF's defaults, 0.5 and single-sided, so a build that dropped them
    // would fail the checks below. The cutoff has a meaning only in MASK mode.
    material.alphaCutoff = 0.3;
    material.doubleSided = true;
    b.model.materials.push_back(material);
    b.model.meshes[0].primitives[0].material = 0;
    TempFolder source, target;
    const std::string document = source.write("grille.glb", b.binary());
    const std::string output = target.file("grille.cbo");
    ToolRun run = runTool("build " + document + " -o " + output);
    ASSERT_EQ(0, run.status) << run.out;

    zelvanor::scene::OctreeScene scene;
    ASSERT_TRUE(zelvanor::CboLoader::load(&scene, output));
    const int index = scene.getMaterialIndex("grade");
    // A negative index would mean the name is not in the scene; stopping here keeps it from
    // reaching getMaterial.
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(0.3f, scene.getMaterial(index)->getAlphaCutoff());
    EXPECT_TRUE(scene.getMaterial(index)->isDoubleSided());
}

TEST(GltfPrepTest, InfoReadsTheDocumentItself) {
    TempFolder folder;
    ToolRun info = runTool("info --json " + folder.write("bench.glb", paintedBench()));
    ASSERT_EQ(0, info.status) << info.out;
    EXPECT_EQ(2, jsonNumber(info.out, "triangles")) << info.out;
    EXPECT_TRUE(contains(info.out, "glTF")) << info.out;
}

TEST(GltfPrepTest, ARefusedDocumentFailsWithItsReason) {
    TempFolder folder;
    Builder b = Builder::triangle();
    // glTF has a reader refuse a document that requires an extension it does not support, so the
    // name alone is enough and no compressed data is needed.
    b.model.extensionsRequired = {"KHR_draco_mesh_compression"};
    std::string document = folder.write("squeezed.gltf", b.text());
    ToolRun run = runTool("build " + document + " -o " + folder.file("out.cbo"));
    EXPECT_NE(0, run.status);
    EXPECT_TRUE(
        contains(run.out, document + ": import failed: uses Draco compression, which is not read"))
        << run.out;
    ToolRun info = runTool("info " + document);
    // Info is held to exactly 1, while the build above need only fail with some non-zero status.
    EXPECT_EQ(1, info.status);
    EXPECT_TRUE(contains(info.out, "uses Draco compression, which is not read")) << info.out;
}

}  // namespace
