/*
 * Builds 3DS files in memory from the inside out: numbers and texts become byte vectors, join
 * strings them together, and chunk puts a header with the matching length in front. file and mesh
 * add the outer chunks, and triangle and sampleFile are ready-made contents. The functions keep no
 * state and return new vectors, so pieces can be reused and nested at will.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Writing 3DS bytes: the building blocks of the files the 3DS tests read.
namespace load3dstest {

using Bytes = std::vector<unsigned char>;

// Low byte first, whatever the host's order: 0x1234 gives 34 12. Bits above the sixteenth are
// dropped.
inline Bytes u16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

inline Bytes u32(std::uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

inline Bytes f32(float f) {
    std::uint32_t bits;
    // Copies the float's bits unchanged; u32 then puts them in file order.
    std::memcpy(&bits, &f, 4);
    return u32(bits);
}

inline Bytes text(const std::string& s) {
    Bytes b(s.begin(), s.end());
    // The ending zero is part of the format, so even an empty text takes one byte.
    b.push_back(0);
    return b;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes floats(std::initializer_list<float> values) {
    Bytes all;
    for (float v : values) {
        Bytes b = f32(v);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

inline Bytes shorts(std::initializer_list<unsigned> values) {
    Bytes all;
    for (unsigned v : values) {
        Bytes b = u16(v);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// A chunk whose header states the given length, whatever the body holds.
inline Bytes rawChunk(unsigned id, std::uint32_t length, const Bytes& body) {
    return join({u16(id), u32(length), body});
}

inline Bytes chunk(unsigned id, const Bytes& body) {
    // A chunk's length counts its own header, 2 bytes of id and 4 of length. An empty body gives
    // 6, and a body of one u16 gives 8.
    return rawChunk(id, static_cast<std::uint32_t>(body.size() + 6), body);
}

inline Bytes chunk(unsigned id, std::initializer_list<Bytes> parts) {
    return chunk(id, join(parts));
}

inline Bytes file(std::initializer_list<Bytes> editorChunks) {
    return chunk(0x4D4D, {chunk(0x0002, u32(3)), chunk(0x3D3D, join(editorChunks))});
}

inline Bytes mesh(const std::string& name, std::initializer_list<Bytes> meshChunks) {
    // The name comes first, unwrapped, and the mesh chunk starts right after its ending zero.
    return chunk(0x4000, {text(name), chunk(0x4100, join(meshChunks))});
}

// Three vertices and one face: the smallest valid object.
inline Bytes triangle(const Bytes& faceSubChunks = {}) {
    // The sub-chunks go inside the face chunk, behind its list of faces, so they must already be
    // complete chunks. Left out, they add no bytes. Each face is four shorts: three vertex numbers
    // and one more word.
    return mesh("T", {chunk(0x4110, {u16(3), floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}),
                      chunk(0x4120, {u16(1), shorts({0, 1, 2, 0}), faceSubChunks})});
}

// Two materials (one colour chunk with two records, a texture after it, a float shininess) and
// two objects (smoothing groups, texture coordinates, a local matrix, a face left to the default
// group, a face material naming no material).
inline Bytes sampleFile() {
    // The shininess is a whole number here, in chunk 0x0030, and a float in chunk 0x0031 for Blue,
    // so both forms are read.
    Bytes red = chunk(
        0xAFFF, {chunk(0xA000, text("Red")),
                 chunk(0xA020, {chunk(0x0011, Bytes{255, 0, 0}), chunk(0x0012, Bytes{10, 10, 10})}),
                 chunk(0xA030, chunk(0x0010, floats({0.5f, 0.5f, 0.5f}))),
                 chunk(0xA040, chunk(0x0030, u16(50))),
                 chunk(0xA200, {chunk(0x0030, u16(100)), chunk(0xA300, text("tex\\red.png"))})});
    Bytes blue =
        chunk(0xAFFF, {chunk(0xA000, text("Blue")), chunk(0xA010, chunk(0x0013, floats({0, 0, 1}))),
                       chunk(0xA020, chunk(0x0011, Bytes{0, 0, 0})),
                       chunk(0xA040, chunk(0x0031, f32(25.0f)))});
    // The Red group lists face 0 only, which leaves face 1 to the default group. The smoothing
    // chunk holds one 32-bit value for each of the two faces.
    Bytes box = mesh("Box", {chunk(0x4110, {u16(4), floats({0, 0, 0, 2, 0, 0, 2, 0, 4, 0, 0, 4})}),
                             chunk(0x4140, {u16(4), floats({0, 0, 1, 0, 1, 1, 0, 1})}),
                             chunk(0x4120, {u16(2), shorts({0, 1, 2, 7, 0, 2, 3, 7}),
                                            chunk(0x4130, {text("Red"), u16(1), u16(0)}),
                                            chunk(0x4150, {u32(1), u32(2)})}),
                             chunk(0x4160, floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))});
    Bytes tri = mesh("Tri", {chunk(0x4110, {u16(3), floats({0, 2, 0, 1, 2, 0, 0, 3, 0})}),
                             chunk(0x4120, {u16(1), shorts({0, 1, 2, 0}),
                                            chunk(0x4130, {text("Missing"), u16(1), u16(0)})})});
    // Chunk 0x1234 stands between materials and objects, so a reader has to step over it by its
    // length to reach the objects.
    return file({red, blue, chunk(0x1234, Bytes{1, 2, 3}), box, tri});
}

}  // namespace load3dstest
