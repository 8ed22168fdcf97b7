#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvant::fuzz {

// The one model file a fuzzed pass can find: a triangle in two colour materials and no texture,
// written next to the project or pass being read, so that material maps have a model to fill.
constexpr const char* kPassModel = "tri.3ds";

namespace passmodel {

using Bytes = std::vector<unsigned char>;

inline Bytes u16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes chunk(unsigned id, const Bytes& body) {
    const auto length = static_cast<std::uint32_t>(body.size() + 6);
    Bytes out = u16(id);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(length >> shift));
    return join({out, body});
}

inline Bytes text(const std::string& s) {
    return Bytes(s.c_str(), s.c_str() + s.size() + 1);
}

inline Bytes material(const std::string& name, unsigned char red) {
    return chunk(0xAFFF, join({chunk(0xA000, text(name)),
                               chunk(0xA020, chunk(0x0011, Bytes{red, 64, 32}))}));
}

// The vertices (0,0,0), (1,0,0) and (0,1,0) as little-endian floats.
inline Bytes triangleVertices() {
    Bytes out = u16(3);
    const Bytes zero{0, 0, 0, 0};
    const Bytes one{0, 0, 0x80, 0x3F};
    for (const Bytes& v : {zero, zero, zero, one, zero, zero, zero, one, zero})
        out.insert(out.end(), v.begin(), v.end());
    return out;
}

inline Bytes file() {
    Bytes faces = join({u16(1), u16(0), u16(1), u16(2), u16(0),
                        chunk(0x4130, join({text("Red"), u16(1), u16(0)}))});
    Bytes mesh = chunk(0x4100, join({chunk(0x4110, triangleVertices()), chunk(0x4120, faces)}));
    Bytes object = chunk(0x4000, join({text("Tri"), mesh}));
    return chunk(0x4D4D, chunk(0x3D3D, join({material("Red", 200), material("Blue", 20), object})));
}

}  // namespace passmodel

inline void writePassModel(const std::string& folder) {
    const passmodel::Bytes bytes = passmodel::file();
    std::ofstream out(folder + "/" + kPassModel, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A folder of this process's own holding the model and nothing else; names read from fuzzed
// input resolve under it.
inline const std::string& modelFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/orvant-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        writePassModel(name);
        return std::string(name);
    }();
    return folder;
}

}  // namespace orvant::fuzz
