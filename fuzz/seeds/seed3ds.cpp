/*
 * Builds 3DS files by hand as nested chunks. Small helpers turn numbers and names into
 * little-endian bytes, chunk() wraps them with an id and a length, and material(), quad() and
 * triangle() combine chunks into the blocks that file() puts under the main chunk. Everything is
 * built from the inside out, because a chunk's length is known only once its body is complete.
 */
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes u16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

// The lowest byte goes first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
Bytes u32(std::uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

Bytes floats(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000 and
        // is stored as 00 00 80 3F.
        std::memcpy(&bits, &v, 4);
        append(out, u32(bits));
    }
    return out;
}

Bytes shorts(std::initializer_list<unsigned> values) {
    Bytes out;
    for (unsigned v : values) append(out, u16(v));
    return out;
}

Bytes text(const std::string& s) {
    Bytes b(s.begin(), s.end());
    // Names end with a zero byte, which is how a 3DS reader finds where the next field starts.
    b.push_back(0);
    return b;
}

Bytes chunk(unsigned id, std::initializer_list<Bytes> parts) {
    Bytes body;
    for (const Bytes& part : parts) append(body, part);
    Bytes out = u16(id);
    // The stored length covers the 6-byte header (2 for the id, 4 for the length) as well as the
    // body. chunk(0x0002, {u32(3)}) has a 4-byte body and so stores 10.
    append(out, u32(static_cast<std::uint32_t>(body.size() + 6)));
    append(out, body);
    return out;
}

Bytes file(std::initializer_list<Bytes> editorChunks) {
    Bytes editor;
    for (const Bytes& part : editorChunks) append(editor, part);
    return chunk(0x4D4D, {chunk(0x0002, {u32(3)}), chunk(0x3D3D, {editor})});
}

Bytes material(const std::string& name, const std::string& texture) {
    return chunk(0xAFFF,
                 {chunk(0xA000, {text(name)}), chunk(0xA010, {chunk(0x0011, {Bytes{40, 40, 40}})}),
                  chunk(0xA020, {chunk(0x0010, {floats({0.8f, 0.1f, 0.1f})}),
                                 chunk(0x0013, {floats({0.7f, 0.1f, 0.1f})})}),
                  chunk(0xA030, {chunk(0x0012, {Bytes{255, 255, 255}})}),
                  chunk(0xA040, {chunk(0x0030, {u16(40)})}),
                  chunk(0xA200, {chunk(0x0030, {u16(100)}), chunk(0xA300, {text(texture)})})});
}

// A quad of two faces with texture coordinates, smoothing groups, a material and a local matrix.
Bytes quad(const std::string& name, const std::string& materialName) {
    // Counts are written by hand and must match the lists after them: 4 vertices take 12 floats, 2
    // faces take 8 shorts (three corners and a flags word each). The material chunk lists one
    // face, number 1, so face 0 stays without a material, while the smoothing chunk has one value
    // for each face and no count.
    return chunk(
        0x4000,
        {text(name),
         chunk(0x4100, {chunk(0x4110, {u16(4), floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})}),
                        chunk(0x4140, {u16(4), floats({0, 0, 1, 0, 1, 1, 0, 1})}),
                        chunk(0x4120, {u16(2), shorts({0, 1, 2, 7, 0, 2, 3, 7}),
                                       chunk(0x4130, {text(materialName), u16(1), u16(1)}),
                                       chunk(0x4150, {u32(1), u32(2)})}),
                        chunk(0x4160, {floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})})})});
}

Bytes triangle(const std::string& name) {
    return chunk(
        0x4000,
        {text(name), chunk(0x4100, {chunk(0x4110, {u16(3), floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}),
                                    chunk(0x4120, {u16(1), shorts({0, 1, 2, 0})})})});
}

}  // namespace

void write3dsSeeds(const std::string& folder) {
    writeSeed(folder, "3ds", "triangle.3ds", file({triangle("Tri")}));
    writeSeed(folder, "3ds", "material_quad.3ds",
              file({material("Brick", "maps\\brick.jpg"), quad("Wall", "Brick")}));
    // Material A is used by neither object, and the triangle has no material at all.
    writeSeed(
        folder, "3ds", "two_objects.3ds",
        file({material("A", "a.png"), material("B", "b.png"), quad("Q", "B"), triangle("T")}));
}

}  // namespace orvant::fuzz
