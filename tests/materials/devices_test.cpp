// Materials and shader programs drive the graphics driver only through their devices: a
// recording device shows what they ask for, with no OpenGL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material_text.h"
#include "materials/ctexture.h"
#include "materials/material.h"
#include "materials/materialdevice.h"
#include "materials/nameonlytexture.h"
#include "materials/shaderdevice.h"
#include "materials/shaderprogram.h"

namespace {

using zelvanor::materials::ActiveUniform;
using zelvanor::materials::CTexture;
using zelvanor::materials::Material;
using zelvanor::materials::MaterialColor;
using zelvanor::materials::RenderState;
using zelvanor::materials::ShaderProgram;
using zelvanor::materials::Uniform;
using Log = std::vector<std::string>;

// A texture the recording device knows by its name.
class NamedTexture : public zelvanor::materials::NameOnlyTexture {
public:
    explicit NamedTexture(const std::string& name) { setLabel(name); }
};

// Writes one line per call that would change the driver, in call order, so a test can compare the
// whole sequence at once. readState is answered without a line.
class RecordingMaterialDevice final : public zelvanor::materials::IMaterialDevice {
public:
    Log log;

    void sendColor(const MaterialColor& color) override {
        // Only the shininess stands for the colour. std::to_string prints six decimals, so 5
        // appears as "5.000000".
        log.push_back("color " + std::to_string(color.getShininess()));
    }
    void sendDefaultColor() override { log.push_back("default color"); }
    void bindTexture(int unit, const CTexture& texture) override {
        log.push_back("bind " + std::to_string(unit) + " " + texture.getLabel());
    }
    void unbindTexture(int unit, const CTexture& texture) override {
        log.push_back("unbind " + std::to_string(unit) + " " + texture.getLabel());
    }
    void deleteTexture(unsigned name) override { log.push_back("delete " + std::to_string(name)); }
    RenderState readState() override { return RenderState(); }
    void sendState(const RenderState&) override { log.push_back("state"); }
    void sendStateChanges(const RenderState& current, const RenderState& wanted) override {
        // Tells whether the caller's two states differed, not which fields did.
        log.push_back(std::string("changes") + (current != wanted ? " differ" : " same"));
    }
};

class RecordingShaderDevice final : public zelvanor::materials::IShaderDevice {
public:
    Log log;
    // The uniforms the linked program is said to have. A test fills this before it builds the
    // program.
    std::vector<ActiveUniform> declared;

    // The fixed names 1, 2 and 3 let the log tell the vertex shader, the fragment shader and the
    // program apart.
    unsigned createVertexShader() override { return 1; }
    unsigned createFragmentShader() override { return 2; }
    unsigned createProgram(unsigned, unsigned) override { return 3; }
    bool compile(unsigned shader, const std::string&) override {
        log.push_back("compile " + std::to_string(shader));
        return true;
    }
    bool link(unsigned program) override {
        log.push_back("link " + std::to_string(program));
        return true;
    }
    std::vector<ActiveUniform> activeUniforms(unsigned) override { return declared; }
    void use(unsigned program) override { log.push_back("use " + std::to_string(program)); }
    // As in OpenGL, -1 means that the program has no such attribute.
    int attributeLocation(unsigned, const std::string&) override { return -1; }
    void sendUniform(const Uniform& uniform) override {
        log.push_back("send " + uniform.name + "@" + std::to_string(uniform.location));
    }
    void deleteProgram(unsigned program, unsigned, unsigned) override {
        log.push_back("delete " + std::to_string(program));
    }
};

class DevicesTest : public ::testing::Test {
protected:
    // The devices are members of the fixture, so each test starts with empty logs. They are
    // installed by address and must be taken out again in TearDown, before the fixture is
    // destroyed, or the installed pointers would dangle.
    void SetUp() override {
        zelvanor::materials::installMaterialDevice(&materials);
        zelvanor::materials::installShaderDevice(&shaders);
    }
    void TearDown() override {
        zelvanor::materials::installMaterialDevice(nullptr);
        zelvanor::materials::installShaderDevice(nullptr);
    }

    RecordingMaterialDevice materials;
    RecordingShaderDevice shaders;
};

TEST_F(DevicesTest, FullApplySendsTheColourAndBindsEveryUnitUndoUnbindsThem) {
    NamedTexture wall("wall"), dirt("dirt");
    Material material;
    material.getColor().setShininess(5.0f);
    material.getTextures().setTexture(0, &wall);
    material.getTextures().setTexture(2, &dirt);
    // Unit 1 was never set and leaves no line, in applying or in undoing. The last call,
    // applySimple, sends the colour again but binds unit 0 only, so "dirt" does not return.
    material.applyFull();
    material.undoFull();
    material.applySimple();
    EXPECT_EQ((Log{"color 5.000000", "bind 0 wall", "bind 2 dirt", "default color", "unbind 0 wall",
                   "unbind 2 dirt", "color 5.000000", "bind 0 wall"}),
              materials.log);
}

TEST_F(DevicesTest, StateCacheAsksForTheChangesThenHoldsWhatWasWanted) {
    RenderState cache;
    const RenderState wanted = materialtest::everythingChanged();
    cache.applyDifferences(wanted);
    EXPECT_EQ(wanted, cache);
    // The device is asked again even though nothing differs. Its line now reads "same" because the
    // first call left the cache equal to the wanted state.
    cache.applyDifferences(wanted);
    EXPECT_EQ((Log{"changes differ", "changes same"}), materials.log);
}

// Values the text gave survive the link for the uniforms the program declares; the others go.
TEST_F(DevicesTest, LinkKeepsDeclaredUniformsWithTheirValuesAndSendsThemInUse) {
    shaders.declared = {{"tint", zelvanor::materials::kUniformFloatVec3, 7},
                        {"fresh", zelvanor::materials::kUniformFloat, 4}};
    {
        // The inner block ends the program's life before the log is compared, which is how "delete
        // 3" comes to be its last line.
        ShaderProgram program;
        Uniform tint, gone;
        ASSERT_TRUE(tint.parse("tint 35665 1 0 1 0.5 0.25 1"));
        ASSERT_TRUE(gone.parse("gone 5126 1 0 1 2"));
        program.addUniform(tint);
        program.addUniform(gone);
        EXPECT_EQ(1, program.build());
        // Two remain: "tint", which both sides know, and "fresh", which only the device declares.
        // "gone" came from the text alone and is dropped.
        ASSERT_EQ(2u, program.getUniforms().size());
        EXPECT_EQ(nullptr, program.findUniform("gone"));
        const Uniform* kept = program.findUniform("tint");
        ASSERT_NE(nullptr, kept);
        // The location comes from the device's declaration, while the values are those parsed from
        // the text: 0.5, 0.25 and 1, of which index 1 is checked.
        EXPECT_EQ(7, kept->location);
        EXPECT_FLOAT_EQ(0.25f, kept->values[1]);
        EXPECT_EQ(1, program.findUniform("fresh")->count);
    }
    // The uniforms are sent between "use 3" and "use 0", since OpenGL sets a uniform on the
    // program in use.
    EXPECT_EQ((Log{"compile 1", "compile 2", "link 3", "use 3", "send tint@7", "send fresh@4",
                   "use 0", "delete 3"}),
              shaders.log);
}

}  // namespace
