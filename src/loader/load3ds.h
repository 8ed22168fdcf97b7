#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelvanor {

// The geometry and materials of a 3D Studio file as plain data, before anything is handed to
// OpenGL. Material indices point into Scene3ds::materials, whose entry 0 is the default material.

struct FaceGroup3ds {
    int materialIndex = 0;
    std::vector<std::uint16_t> faces;
};

struct Object3ds {
    std::string name;
    std::vector<float> vertices;   // x, y, z per vertex
    std::vector<float> texCoords;  // u, v per vertex; empty when the object has none
    std::vector<int> faces;        // three vertex indices per triangle
    std::vector<float> vertexNormals;
    std::vector<std::uint32_t> smoothingGroups;  // one mask per face; empty when none
    std::vector<float> faceNormals;
    std::array<float, 16> localMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<FaceGroup3ds> faceGroups;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int faceCount() const { return static_cast<int>(faces.size() / 3); }
};

struct Material3ds {
    std::string name = "Default";
    std::array<float, 4> ambient{0.2f, 0.2f, 0.2f, 1.0f};
    std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> specular{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    std::string textureFile;  // full path of the texture of unit 0; empty when none
};

struct Scene3ds {
    static constexpr const char* kDefaultMaterialName = "S3DSDefaultMaterial";

    Scene3ds();

    std::vector<Material3ds> materials;
    std::vector<Object3ds> objects;
};

// Parses the bytes of a 3DS file and keeps the geometry as the file holds it. A malformed file
// gives null, an ERROR line naming source and the reason in error, when given.
std::unique_ptr<Scene3ds> parse3dsAsStored(const std::vector<unsigned char>& bytes,
                                           const std::string& directory, const std::string& source,
                                           std::string* error = nullptr);

// Parses the bytes of a 3DS file and prepares its geometry (prepare3dsGeometry). Texture names
// are resolved against directory. A malformed file gives null and an ERROR line naming source.
std::unique_ptr<Scene3ds> parse3ds(const std::vector<unsigned char>& bytes,
                                   const std::string& directory, const std::string& source);

// Reads directory/fileName (fileName alone when directory is empty) and parses it; null when the
// file cannot be read or is malformed.
std::unique_ptr<Scene3ds> read3ds(const std::string& directory, const std::string& fileName);

// Post-processing of freshly read data: z-up to y-up axes, face normals, scaling into the box
// from -1 to 1 around the origin, smoothing groups and vertex normals, and a default face group
// for faces that no material claims.
void prepare3dsGeometry(Scene3ds& scene);

}  // namespace zelvanor
