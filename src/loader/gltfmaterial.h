#pragma once

#include <string>
#include <vector>

#include "materials/material.h"

namespace tinygltf {
class Model;
}

namespace zelvanor::gltf {

class Document;

// The texture file of each image of the document: a file beside it, or an embedded image kept
// (EmbeddedImages) under the name it will have beside the document, "<stem>-image<N>.<ext>".
// Empty for an image of no known kind. Throws Refusal for a URI outside the document's folder.
std::vector<std::string> imageFiles(const Document& document, const std::string& stem);

// A glTF material as the engine draws it, and the texture coordinate set its texture uses.
struct ConvertedMaterial {
    materials::Material material;
    int texCoord = 0;
};

// Index -1 is glTF's default material. Throws Refusal for indices that name nothing.
ConvertedMaterial convertMaterial(const tinygltf::Model& model, int index,
                                  const std::vector<std::string>& images);

}  // namespace zelvanor::gltf
