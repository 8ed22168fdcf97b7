/*
 * Writes 3DS byte arrays to a temporary file, loads them through load3ds and checks what the
 * resulting model answers and what it draws. The fixture keeps the path so that tests can compare
 * names and TearDown can delete the file. The drawing tests use identity matrices and a blue clear
 * colour, then judge materials and selection by single pixels read back, where blue means that
 * nothing was drawn.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "load3ds_bytes.h"
#include "loader/load3ds.h"
#include "loader/model3ds.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "support/gl_context.h"
#include "support/log_capture.h"

namespace {

using namespace load3dstest;
using zelvanor::FaceGroup3ds;
using zelvanor::Material3ds;
using zelvanor::Object3ds;
using zelvanor::Scene3ds;

// --- The model ----------------------------------------------------------------------------------

class Model3dsGLTest : public orvant::test::GLTest {
protected:
    // The test name and process id keep tests that run at the same time from overwriting each
    // other's file. The stream is a temporary, destroyed at the end of its statement, so the bytes
    // are on disk before the caller loads them.
    std::string writeFile(const Bytes& bytes) {
        path = ::testing::TempDir() + "model3ds_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".3ds";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    void TearDown() override {
        std::remove(path.c_str());
        GLTest::TearDown();
    }
    // Loads the file through load3ds, split into directory and name.
    std::unique_ptr<zelvanor::Model> load(const Bytes& bytes) {
        std::string full = writeFile(bytes);
        // Splits at the last slash: /tmp/model3ds_X_12.3ds gives /tmp and model3ds_X_12.3ds.
        std::size_t slash = full.rfind('/');
        return std::unique_ptr<zelvanor::Model>(
            zelvanor::load3ds(full.substr(0, slash), full.substr(slash + 1)));
    }
    std::string path;
};

TEST_F(Model3dsGLTest, AnswersTheModelQueries) {
    auto model = load(sampleFile());
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(path.substr(path.rfind('/') + 1), model->getModelName());
    EXPECT_EQ(path.substr(0, path.rfind('/')), model->getDirectory());
    EXPECT_EQ(-1, model->getSelectedObject());

    EXPECT_EQ(2, model->getNumObjects());
    auto* box = static_cast<Object3ds*>(model->getObjectAt(0));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Box", box->name);
    EXPECT_EQ(nullptr, model->getObjectAt(2));
    EXPECT_EQ(nullptr, model->getObjectAt(-1));

    EXPECT_EQ(3, model->getNumMaterials());
    EXPECT_STREQ("S3DSDefaultMaterial", model->getMaterialName(0));
    EXPECT_STREQ("Red", model->getMaterialName(1));
    EXPECT_EQ(nullptr, model->getMaterialName(3));
    EXPECT_EQ(2, model->getMaterialIndex("Blue"));
    EXPECT_EQ(-1, model->getMaterialIndex("Missing"));
    // An index past the end gives material 0 here, while the name lookup above gives null.
    EXPECT_EQ(model->getMaterial(0), model->getMaterial(99));
    EXPECT_FLOAT_EQ(64.0f, model->getMaterial(1)->getColor().getShininess());
    EXPECT_FLOAT_EQ(1.0f, model->getMaterial(2)->getColor().getAmbient().z);
    EXPECT_NE(nullptr, model->getMaterial(1)->getTextures().getUnit(0));

    // Box has two faces and the other object one. Smoothing copies two of Box's four vertices, so
    // the totals are 6 + 3. An object index out of range, such as 7 or -1, gives the total for the
    // whole model.
    EXPECT_EQ(3, model->getNumFaces());
    EXPECT_EQ(9, model->getNumVertices());
    EXPECT_EQ(1, model->getNumFacesOf(1));
    EXPECT_EQ(3, model->getNumFacesOf(7));
    EXPECT_EQ(6, model->getNumVerticesOf(0));
    EXPECT_EQ(9, model->getNumVerticesOf(-1));
    EXPECT_EQ(0, model->queryA(0));
    EXPECT_EQ(0, model->queryB(0));
}

TEST_F(Model3dsGLTest, MalformedOrMissingFileGivesNull) {
    EXPECT_EQ(nullptr, load(rawChunk(0x4D4D, 500, Bytes(4, 0))));
    EXPECT_EQ(nullptr, zelvanor::load3ds("/nonexistent-dir", "x.3ds"));
}

// A red square facing +z that fills the window once scaled into the unit box.
Bytes redSquare() {
    Bytes red = chunk(
        0xAFFF, {chunk(0xA000, text("Red")), chunk(0xA020, chunk(0x0010, floats({1, 0, 0})))});
    // The square lies in the file's plane y = 0. Loading turns (x, y, z) into (x, z, -y), so the
    // corner (1, 0, 1) becomes (1, 1, 0), which identity matrices put in a corner of the window.
    Bytes square =
        mesh("Square", {chunk(0x4110, {u16(4), floats({-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1})}),
                        chunk(0x4120, {u16(2), shorts({0, 1, 2, 0, 0, 2, 3, 0}),
                                       chunk(0x4130, {text("Red"), u16(2), shorts({0, 1})})})});
    return file({red, square});
}

TEST_F(Model3dsGLTest, DrawsEachGroupWithItsMaterial) {
    auto model = load(redSquare());
    ASSERT_NE(nullptr, model);
    auto library = new zelvanor::materials::MaterialLibrary();
    library->setName("model3ds-test-lib");
    auto green = new zelvanor::materials::Material();
    green->setName("Green");
    green->getColor().setDiffuse(zelvanor::math::Vec4(0, 1, 0, 1));
    green->getState().blend = true;
    library->add(green);
    zelvanor::materials::MaterialLibraryManager::instance().registerLibrary(library);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    // Light 0 by default shines along -z, straight at the square, so the diffuse colour arrives at
    // full strength.
    glEnable(GL_LIGHT0);
    auto drawn = [&]() {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model->draw();
        return readPixel(kWidth / 2, kHeight / 2);
    };

    auto own = drawn();  // no material map: the model's own material
    EXPECT_EQ(255, own[0]);
    EXPECT_EQ(0, own[1]);
    EXPECT_EQ(0, own[2]);

    model->setUseDefaultMaterial(true);
    auto fallback = drawn();  // 0.8 diffuse plus 0.2 of global ambient
    // 0.8 + 0.2 * 0.8 = 0.96, and 0.96 * 255 is 244.8; the margin of 2 leaves room for rounding.
    EXPECT_NEAR(245, fallback[0], 2);
    EXPECT_NEAR(245, fallback[1], 2);
    model->setUseDefaultMaterial(false);

    model->setMaterialLibraries(&zelvanor::materials::MaterialLibraryManager::instance());
    // Key 1 is Red's index, since the built-in default takes 0. The value must match the library
    // and material names set above.
    model->getMaterialMap()[1] = {"model3ds-test-lib", "Green"};
    auto mapped = drawn();
    EXPECT_EQ(0, mapped[0]);
    EXPECT_EQ(255, mapped[1]);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));  // the mapped material's state reached OpenGL

    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

TEST_F(Model3dsGLTest, SelectedObjectIsTheOnlyOneFilled) {
    // Together the squares span x from -2 to 2, so the unit-box fit halves them: Left covers x
    // from -1 to 0 and Right from 0 to 1, both with y from -0.5 to 0.5. The two pixels read below
    // are their centres, away from the corners, where vertices may be drawn as points.
    auto square = [](const char* name, float x0, float x1) {
        return mesh(name,
                    {chunk(0x4110, {u16(4), floats({x0, 0, -1, x1, 0, -1, x1, 0, 1, x0, 0, 1})}),
                     chunk(0x4120, {u16(2), shorts({0, 1, 2, 0, 0, 2, 3, 0})})});
    };
    auto model = load(file({square("Left", -2, 0), square("Right", 0, 2)}));
    ASSERT_NE(nullptr, model);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 0, 0);  // unlit: the triangles take the current colour
    model->setSelectedObject(1);
    model->draw();
    glColor3f(1, 1, 1);
    auto left = readPixel(kWidth / 4, kHeight / 2);
    auto right = readPixel(kWidth * 3 / 4, kHeight / 2);
    EXPECT_EQ(255, left[2]);  // background: only the vertices of the other object are drawn
    EXPECT_EQ(0, left[0]);
    EXPECT_EQ(0, right[2]);  // the white of the unlit triangles
    EXPECT_EQ(255, right[0]);
}

}  // namespace
