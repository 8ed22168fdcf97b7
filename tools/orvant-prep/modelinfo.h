#pragma once

#include <string>
#include <vector>

#include "math/vec3.h"

namespace zelvanor {
struct Scene3ds;
}

namespace orvantprep {

// The figures "info" reports about a 3D Studio model, as the file stores them (z up, unscaled).
struct ModelInfo {
    struct Object {
        std::string name;
        long long faces = 0;
        long long vertices = 0;
    };
    struct Material {
        std::string name;
        std::string texture;  // as the file names it; empty when none
    };
    std::string file;
    std::vector<Object> objects;
    std::vector<Material> materials;  // the file's own, without the default material
    long long triangles = 0;
    long long vertices = 0;
    zelvanor::math::Vec3 min, max;
};

ModelInfo describeModel(const zelvanor::Scene3ds& model, const std::string& file);
std::string formatModelText(const ModelInfo& info);
std::string formatModelJson(const ModelInfo& info);

}  // namespace orvantprep
