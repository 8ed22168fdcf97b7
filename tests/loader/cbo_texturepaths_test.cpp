#include <IL/il.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/ctexture.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "support/test_images.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/temp_files.h"

namespace {

using namespace orvant::test;
using zelvanor::CboLoader;
using zelvanor::math::Vec3;
using zelvanor::scene::OctreeScene;

// One triangle whose material shows the texture file on unit 0.
void addTexturedTriangle(OctreeScene& scene, const std::string& texture) {
    zelvanor::materials::Material material;
    material.setName("stone");
    material.setTextureFile(0, texture);
    const int id = scene.addMaterial(material);
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->setName("wall");
    mesh->getVertexData()->setAttribute(0, {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(id);
    group.setIndices({0, 1, 2});
    mesh->addMaterialGroup(&group);
    auto* object = new zelvanor::scene::SceneObject();
    object->setName("wall");
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(mesh);
    scene.add(object);
}

struct TravelCase {
    const char* name;
    const char* texture;  // where the texture lies, under the project folder
    const char* scene;    // where the scene file is saved
    const char* stored;   // the name the file keeps
};

class TexturesTravelTest : public ::testing::TestWithParam<TravelCase> {
protected:
    void SetUp() override { ilInit(); }
};

// The scene file and its textures moved together, to a folder of another name, still find each
// other: the name is kept relative to the scene file, not to where the document was read.
TEST_P(TexturesTravelTest, ASceneFileMovedWithItsTexturesFindsThem) {
    const TravelCase& c = GetParam();
    orvant::test::TempDir before, after;
    const std::string texture =
        before.write(c.texture, tgaBytes(uniformPicture(4, 2, {9, 9, 9, 255}), true));
    const std::string sceneFile = before.file(c.scene);
    std::filesystem::create_directories(std::filesystem::path(sceneFile).parent_path());
    EXPECT_EQ(c.stored, CboLoader::storedTextureName(texture, sceneFile));
    {
        OctreeScene scene;
        addTexturedTriangle(scene, texture);
        ASSERT_TRUE(CboLoader::save(&scene, sceneFile));
    }
    std::filesystem::remove(after.str());
    std::filesystem::rename(before.str(), after.str());

    OctreeScene moved;
    ASSERT_TRUE(CboLoader::load(&moved, after.file(c.scene)));
    const zelvanor::materials::CTexture* loaded = moved.getMaterial(0)->getTextures().getUnit(0);
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(std::filesystem::equivalent(after.file(c.texture), loaded->getFileName()))
        << loaded->getFileName();
    EXPECT_EQ(4, loaded->getWidth()) << "the image itself was read";
    std::filesystem::rename(after.str(), before.str());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TexturesTravelTest,
    ::testing::Values(TravelCase{"BesideTheDocument", "models/stone.tga", "models/town.cbo",
                                 "stone.tga"},
                      TravelCase{"InTheTownsTextureFolder", "texturas/stone.tga", "models/town.cbo",
                                 "../texturas/stone.tga"},
                      TravelCase{"SavedIntoAnotherFolder", "source/img/stone.tga",
                                 "built/xiv/town.cbo", "../../source/img/stone.tga"},
                      TravelCase{"SavedAboveTheTextures", "models/tex/stone.tga", "town.cbo",
                                 "models/tex/stone.tga"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A relative name is relative to the folder it was read from, which the writer does not know: it
// keeps the older rule rather than being resolved against the working directory (the demo town's
// "../texturas/x.jpg" once became "../../../texturas/x.jpg" that way).
TEST(TextureNameTest, ARelativeNameKeepsTheOlderRule) {
    const std::string sceneFile =
        (std::filesystem::temp_directory_path() / "orvant_a" / "b" / "town.cbo").string();
    EXPECT_EQ("../texturas/stone.jpg",
              CboLoader::storedTextureName("../texturas/stone.jpg", sceneFile));
    EXPECT_EQ("..\\texturas\\stone.jpg",
              CboLoader::storedTextureName("models\\..\\texturas\\stone.jpg", sceneFile));
}

}  // namespace
