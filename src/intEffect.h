#pragma once

#include <map>
#include <string>

#include "intObject.h"
#include "materials/material.h"
#include "math/vec4.h"

namespace zelvanor {

// What an effect gives the scene factory: the material made from its common technique (null
// when the effect yields none), the Maya texture repeat values and the texcoord name its diffuse
// texture reads, which <bind_vertex_input> maps to a TEXCOORD set.
struct EffectRecord {
    bool mayaProfile = false;
    materials::Material* material = nullptr;
    float coverageU = 1.0f;
    float coverageV = 1.0f;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    std::string texcoord;
};

// An <effect>'s <constant>, <lambert>, <phong> or <blinn> technique as a material: emission,
// ambient, diffuse and specular colours, shininess, the diffuse textures (each with its "-NM"
// normal map on the next unit) and transparency as alpha with blending.
class intEffect : public intObject {
public:
    ~intEffect() override;

    const EffectRecord& getRecord() const { return record; }

protected:
    void createFrom(daeElement&) override {}
    void fromCOLLADA() override;

private:
    // What <transparent> and <transparency> say, before it becomes an alpha.
    struct Transparency {
        bool present = false;
        bool textured = false;
        std::string opaque = "A_ONE";
        math::Vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        float amount = 1.0f;
        float alpha() const;
    };

    void collectNewparams(daeElement& parent);
    void readShading(daeElement& shading);
    void readEmission(daeElement& emission);
    void readDiffuse(daeElement& diffuse);
    void readTransparent(daeElement& transparent, Transparency& transparency);
    void applyTransparency(const Transparency& transparency);
    void addTexture(daeElement& texture, int unit);
    std::string imageId(const std::string& textureAttribute) const;
    std::string textureLocation(const std::string& imageId) const;
    void readMayaProfile(daeElement& texture);

    EffectRecord record;
    std::map<std::string, daeElement*> newparams;
};

}  // namespace zelvanor
