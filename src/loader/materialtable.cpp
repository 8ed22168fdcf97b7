/*
 * Sets how a material is drawn from words found in its name. applyMaterialTable walks a constant
 * table and runs the function of each row whose text occurs in the name, writing straight into the
 * material passed in. Nothing is remembered between calls.
 */
#include "loader/materialtable.h"

#include "materials/material.h"

namespace zelvanor {
namespace {

constexpr int kSrcAlpha = 0x0302;          // GL_SRC_ALPHA
constexpr int kOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

void makeSeeThrough(materials::Material& material, int materialId, float alpha) {
    material.setTransparent(1);
    material.setRenderOrder(1);
    material.setMaterialId(materialId);
    material.getState().blend = true;
    material.getState().blendSource = kSrcAlpha;
    material.getState().blendDest = kOneMinusSrcAlpha;
    // Works on a copy, so the colour must be set back; only alpha changes, and red, green and blue
    // stay.
    math::Vec4 diffuse = material.getColor().getDiffuse();
    diffuse.w = alpha;
    material.getColor().setDiffuse(diffuse);
}

// A plain function pointer, so the table's lambdas cannot capture anything.
struct TableEntry {
    const char* text;
    void (*apply)(materials::Material&);
};

// Applied in order; a later match overrides an earlier one.
const TableEntry kMaterialTable[] = {
    {"AguaOrvant", [](materials::Material& m) { makeSeeThrough(m, 1, 0.75f); }},
    {"Vidro", [](materials::Material& m) { makeSeeThrough(m, 2, 0.5f); }},
    {"Caixilho", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Barra", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Cinza", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Ferro", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Grey", [](materials::Material& m) { m.setMaterialId(2); }},
    {"PonteCandeeiros", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Relva2", [](materials::Material& m) { m.setMaterialId(2); }},
    {"TerrenoAreia", [](materials::Material& m) { m.setMaterialId(2); }},
    {"TerrenoVerde", [](materials::Material& m) { m.setMaterialId(2); }},
    {"VerdeCandeeiros", [](materials::Material& m) { m.setMaterialId(2); }},
    {"banco", [](materials::Material& m) { m.setMaterialId(2); }},
    {"notAMaterial", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Reboco", [](materials::Material& m) { m.setMaterialId(3); }},
    {"Telha", [](materials::Material& m) { m.setMaterialId(3); }},
    {"Grade",
     [](materials::Material& m) {
         // Unlike makeSeeThrough, leaves the blend state and diffuse alpha as they were.
         m.setTransparent(1);
         m.setRenderOrder(2);
         m.setMaterialId(3);
     }},
    {"skydome", [](materials::Material& m) { m.setMaterialId(materials::Material::kUnlitId); }},
};

}  // namespace

void applyMaterialTable(materials::Material& material) {
    for (const TableEntry& entry : kMaterialTable) {
        // Case-sensitive substring match, with no stop at the first hit. A name holding both
        // "Vidro" and "Grade" ends with id 3 and render order 2, yet keeps the blending and alpha
        // 0.5 from "Vidro".
        if (material.getName().find(entry.text) != std::string::npos) entry.apply(material);
    }
}

}  // namespace zelvanor
