#pragma once

#include <string>
#include <string_view>

namespace zelvanor::gltf {

// Why a document's JSON asks for what this reader does not read: another glTF version or a
// required extension; empty otherwise, and when the JSON does not parse (TinyGLTF says why).
// Asked before TinyGLTF builds the model: a compressed document's accessors and buffers are not
// valid glTF without their extension, so TinyGLTF would refuse it with a reason that hides the
// real one.
std::string requirementRefusal(std::string_view json);

}  // namespace zelvanor::gltf
