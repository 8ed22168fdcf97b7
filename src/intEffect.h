#pragma once

#include <map>
#include <string>

#include "intObject.h"
#include "materials/material.h"

namespace zelvanor {

// What an effect gives the scene factory: the material made from its Lambert technique (null
// when the effect yields none) and the Maya texture repeat values.
struct EffectRecord {
    bool mayaProfile = false;
    materials::Material* material = nullptr;
    float coverageU = 1.0f;
    float coverageV = 1.0f;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
};

// An <effect> as a material: emission, diffuse and ambient colours and the diffuse textures,
// each with its "-NM" normal map on the next unit.
class intEffect : public intObject {
public:
    ~intEffect() override;

    const EffectRecord& getRecord() const { return record; }

protected:
    void createFrom(daeElement&) override {}
    void fromCOLLADA() override;

private:
    void readLambert(daeElement& lambert);
    void readDiffuse(daeElement& diffuse);
    void addTexture(daeElement& texture, int unit);
    std::string imageId(const std::string& textureAttribute) const;
    std::string textureLocation(const std::string& imageId) const;
    void readMayaProfile(daeElement& texture);

    EffectRecord record;
    std::map<std::string, daeElement*> newparams;
};

}  // namespace zelvanor
