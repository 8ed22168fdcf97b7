#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::gltf {

// Why the chunks of a binary glTF container (".glb") do not fit the bytes that hold them; empty
// when they fit. Checked before TinyGLTF sees the bytes: it takes a BIN chunk's length as
// counted from the chunk's header, so a chunk whose length overruns the container by up to its
// 8-byte header would be copied from past the end of the input.
std::string glbContainerRefusal(const std::vector<unsigned char>& bytes);

// The JSON chunk's text of a container that glbContainerRefusal accepted.
std::string_view glbJsonChunk(const std::vector<unsigned char>& bytes);

}  // namespace zelvanor::gltf
