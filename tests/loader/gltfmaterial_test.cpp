/*
 * Checks how glTF materials, textures and images become scene materials. Tests describe a TinyGLTF
 * material, attach it to Builder's one triangle and load the document from memory;
 * loadedMaterial() then follows the drawn object's material group back to the material in the
 * scene. Images come in three forms: a file beside the document, a buffer view inside it, and a
 * data URI of a kind the loader does not read. The embedded case goes on through saving and
 * reloading a scene file.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gltf_builder.h"
#include "loader/cboloader.h"
#include "loader/gltfloader.h"
#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "mendral/embeddedimages.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"
#include "support/regression_inputs.h"
#include "support/temp_files.h"

namespace {

using orvant::test::TempDir;
using orvant::test::gltf::Builder;
using orvant::test::gltf::bytesOf;
using zelvanor::GltfLoader;
using zelvanor::materials::Material;
using zelvanor::scene::OctreeScene;

// A 1 x 1 PNG.
const std::vector<unsigned char> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
    0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
    0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Index 0 holds because triangle() adds no materials of its own.
Builder triangleWith(const tinygltf::Material& material) {
    Builder b = Builder::triangle();
    b.model.materials.push_back(material);
    b.model.meshes[0].primitives[0].material = 0;
    return b;
}

// The scene material the one triangle of the document is drawn with.
const Material* loadedMaterial(OctreeScene& scene, const Builder& b, const std::string& folder) {
    std::string reason;
    // ADD_FAILURE records the reason without returning, so the function can go on to return null;
    // callers stop on that with ASSERT_NE.
    if (!GltfLoader::loadBytes(&scene, bytesOf(b.text()), folder, "doc.gltf", &reason)) {
        ADD_FAILURE() << reason;
        return nullptr;
    }
    auto* group = scene.getAllObjects()->front()->getRenderable()->getMaterialGroups(-1).front();
    // The group stores the material both as an id and as a name, and the two must lead to the same
    // material.
    EXPECT_EQ(scene.getMaterial(group->getMaterialId())->getName(), group->getMaterialName());
    return scene.getMaterial(group->getMaterialId());
}

// Textures are decoded with DevIL.
class GltfMaterialTest : public ::testing::Test {
protected:
    // DevIL has to be initialised before its other calls; once for the suite is enough.
    static void SetUpTestSuite() { ilInit(); }
};

struct AlphaCase {
    const char* name;
    const char* mode;
    int renderOrder;
    int transparent;
    bool blend;
    float diffuseAlpha;
};

void PrintTo(const AlphaCase& c, std::ostream* out) {
    *out << c.name;
}

// A separate fixture without DevIL, as its materials have no textures.
class GltfAlphaModeTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(GltfAlphaModeTest, AlphaModeChoosesTheDrawOrder) {
    const AlphaCase& c = GetParam();
    tinygltf::Material source;
    source.name = std::string("glass") + c.mode;
    source.alphaMode = c.mode;
    source.alphaCutoff = 0.4;
    // The channels all differ, so a mixed-up one shows. The alpha of 0.5 survives for MASK and
    // BLEND, while OPAQUE is expected to replace it with 1.
    source.pbrMetallicRoughness.baseColorFactor = {0.2, 0.4, 0.6, 0.5};
    OctreeScene scene;
    TempDir dir;
    const Material* material = loadedMaterial(scene, triangleWith(source), dir.get());
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(c.renderOrder, material->getRenderOrder());
    EXPECT_EQ(c.transparent, material->getTransparent());
    EXPECT_EQ(c.blend, material->getState().blend);
    EXPECT_FLOAT_EQ(c.diffuseAlpha, material->getColor().getDiffuse().w);
    EXPECT_FLOAT_EQ(0.4f, material->getColor().getDiffuse().y);
    // The cutoff of 0.4 is set in all three cases but is checked for the masked one alone, render
    // order 2.
    if (c.renderOrder == 2) {
        EXPECT_FLOAT_EQ(0.4f, material->getAlphaCutoff());
    }
    if (c.blend) {
        EXPECT_EQ(0x0303, material->getState().blendDest);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GltfAlphaModeTest,
                         ::testing::Values(AlphaCase{"Opaque", "OPAQUE", 0, 0, false, 1.0f},
                                           AlphaCase{"Mask", "MASK", 2, 1, false, 0.5f},
                                           AlphaCase{"Blend", "BLEND", 1, 1, true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GltfMaterialTest, EmissionDoubleSidedAndUnlit) {
    tinygltf::Material source;
    source.name = "lamp";
    source.emissiveFactor = {1, 0.5, 0.25};
    source.doubleSided = true;
    // An empty object is enough: the extension works by being present.
    source.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
    OctreeScene scene;
    TempDir dir;
    const Material* material = loadedMaterial(scene, triangleWith(source), dir.get());
    ASSERT_NE(nullptr, material);
    EXPECT_EQ("lamp", material->getName());
    EXPECT_FLOAT_EQ(0.5f, material->getColor().getEmission().y);
    EXPECT_TRUE(material->isDoubleSided());
    EXPECT_EQ(4, material->getMaterialId());
}

TEST_F(GltfMaterialTest, BaseColourTextureBesideTheDocumentOnUnitZeroWithItsSet) {
    Builder b = Builder::triangle();
    // The triangle gets set 1 and no set 0, and the material asks for set 1, so the loader has to
    // move it to the engine's first texture coordinate attribute.
    b.model.meshes[0].primitives[0].attributes["TEXCOORD_1"] =
        b.floats({0, 0, 0.5f, 0, 0, 0.5f}, TINYGLTF_TYPE_VEC2);
    tinygltf::Image image;
    // The URI is percent-encoded; "%20" must be decoded to the space in the file name written
    // below.
    image.uri = "walls/stone%20grey.png";
    b.model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = 0;
    b.model.textures.push_back(texture);
    tinygltf::Material source;
    source.name = "stone";
    source.pbrMetallicRoughness.baseColorTexture.index = 0;
    source.pbrMetallicRoughness.baseColorTexture.texCoord = 1;
    b.model.materials.push_back(source);
    b.model.meshes[0].primitives[0].material = 0;
    TempDir dir;
    dir.write("walls/stone grey.png", std::string(kPng.begin(), kPng.end()));
    OctreeScene scene;
    const Material* material = loadedMaterial(scene, b, dir.get());
    ASSERT_NE(nullptr, material);
    const zelvanor::materials::CTexture* unit0 = material->getTextures().getUnit(0);
    ASSERT_NE(nullptr, unit0);
    EXPECT_EQ(dir.get() + "/walls/stone grey.png", unit0->getFileName());
    const auto& texcoords =
        scene.getAllObjects()->front()->getRenderable()->getVertexData()->getAttribute(
            zelvanor::render::ATTRIBUTE_TEXCOORD0);
    ASSERT_EQ(3u, texcoords.size());
    // u is compared because loading leaves it alone, while v is turned over.
    EXPECT_FLOAT_EQ(0.5f, texcoords[1].x);
}

TEST_F(GltfMaterialTest, EmbeddedImageIsKeptUnderItsNameBesideTheDocument) {
    Builder b = Builder::triangle();
    tinygltf::Image image;
    // No URI is set: the image's bytes are a view in the document's own buffer, and mimeType tells
    // their kind.
    image.bufferView = b.addView(kPng.data(), kPng.size());
    image.mimeType = "image/png";
    b.model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = 0;
    b.model.textures.push_back(texture);
    tinygltf::Material source;
    source.name = "painted";
    source.pbrMetallicRoughness.baseColorTexture.index = 0;
    b.model.materials.push_back(source);
    b.model.meshes[0].primitives[0].material = 0;
    TempDir dir;
    OctreeScene scene;
    ASSERT_TRUE(GltfLoader::loadBytes(&scene, bytesOf(b.binary()), dir.get(), "bench.glb"));
    // The name is made from the document's name without its extension, the image's index and the
    // ending for its type: bench.glb, image 0, PNG.
    const std::string expected = dir.get() + "/bench-image0.png";
    // Images are looked up by full path, the same string the texture unit carries as its file
    // name.
    const auto* kept = zelvanor::EmbeddedImages::instance().find(expected);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kPng, *kept);
    EXPECT_EQ(expected, scene.getMaterial(0)->getTextures().getUnit(0)->getFileName());

    // A scene file names texture files, so the image is written beside it when it is saved.
    TempDir saved;
    // Saving to a different folder shows that the image is written beside the scene file, not
    // beside the glTF document.
    ASSERT_TRUE(zelvanor::CboLoader::save(&scene, saved.file("street.cbo")));
    EXPECT_EQ(std::string(kPng.begin(), kPng.end()),
              orvant::test::fileBytes(saved.file("bench-image0.png")));
    OctreeScene reread;
    ASSERT_TRUE(zelvanor::CboLoader::load(&reread, saved.file("street.cbo")));
    // After reloading, the texture's path follows the scene file's folder.
    EXPECT_EQ(saved.file("bench-image0.png"),
              reread.getMaterial(0)->getTextures().getUnit(0)->getFileName());
}

}  // namespace

namespace {

TEST_F(GltfMaterialTest, ImageOfAKindNotReadLeavesTheMaterialWithoutTexture) {
    orvant::test::LogCapture log;
    Builder b = Builder::triangle();
    tinygltf::Image image;
    image.uri = "placeholder.png";
    b.model.images.push_back(image);
    b.model.textures.emplace_back();
    b.model.textures[0].source = 0;
    tinygltf::Material source;
    source.name = "webp";
    source.pbrMetallicRoughness.baseColorTexture.index = 0;
    b.model.materials.push_back(source);
    b.model.meshes[0].primitives[0].material = 0;
    std::string text = b.text();
    // 15 is the length of "placeholder.png". The swap is made in the finished text, so the writer
    // handles an ordinary file reference and the loader meets the data URI.
    text.replace(text.find("placeholder.png"), 15, "data:image/webp;base64,UklGRg==");
    TempDir dir;
    OctreeScene scene;
    // An image of an unread kind costs the texture and a warning, while the load itself still
    // succeeds.
    ASSERT_TRUE(GltfLoader::loadBytes(&scene, bytesOf(text), dir.get(), "doc.gltf"));
    EXPECT_EQ(nullptr, scene.getMaterial(0)->getTextures().getUnit(0));
    EXPECT_TRUE(log.has("WARN", "image 0 of doc is of no known kind; it is not drawn"));
}

}  // namespace
