/*
 * Assembles a small 3DS model byte by byte and checks what the info verb prints for it, as text
 * and as JSON. The helpers build from the inside out: numbers and strings form a body, chunk puts
 * a header before it, and finished chunks become part of the next body. The same model with its
 * end cut off serves as the malformed case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "prepscene_testing.h"

namespace {

using orvantprep::testing::contains;
using orvantprep::testing::runToolApart;
using orvantprep::testing::TempFolder;
using orvantprep::testing::ToolRun;

// Low byte first, whatever the byte order of the machine running the test: 0x4D4D gives 4D 4D and
// 0x4110 gives 10 41.
std::string u16(unsigned v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

std::string u32(std::uint32_t v) {
    return u16(v & 0xffff) + u16(v >> 16);
}

std::string floats(std::initializer_list<float> values) {
    std::string all;
    for (float f : values) {
        std::uint32_t bits;
        // Copies the bit pattern of the float, where a cast would convert the value. So 2.0f
        // becomes 0x40000000, stored as 00 00 00 40.
        std::memcpy(&bits, &f, 4);
        all += u32(bits);
    }
    return all;
}

// Strings are stored with a closing zero byte, so "wall" takes 5 bytes.
std::string text(const std::string& s) {
    return s + std::string(1, '\0');
}

std::string chunk(unsigned id, const std::string& body) {
    // The length counts the header too: 2 bytes of id and 4 of length. The texture name has 10
    // bytes with its zero, so its chunk says 16. Nested chunks are complete when they are passed
    // in, so the outer length includes them.
    return u16(id) + u32(static_cast<std::uint32_t>(body.size() + 6)) + body;
}

// One textured material and one object of two faces on four vertices, z up as stored.
std::string wallModel() {
    std::string material = chunk(
        0xAFFF, chunk(0xA000, text("brick")) + chunk(0xA200, chunk(0xA300, text("Brick.JPG"))));
    // The faces use vertices 0, 1, 2 and 0, 2, 3, each followed by one more word. The counts in
    // front must match the data behind them when the model is changed.
    std::string mesh = chunk(0x4110, u16(4) + floats({0, 0, 0, 2, 0, 0, 2, 1, 3, 0, 1, 3})) +
                       chunk(0x4120, u16(2) + u16(0) + u16(1) + u16(2) + u16(0) + u16(0) + u16(2) +
                                         u16(3) + u16(0)) +
                       chunk(0x4130, text("brick") + u16(2) + u16(0) + u16(1));
    std::string object = chunk(0x4000, text("wall") + chunk(0x4100, mesh));
    return chunk(0x4D4D, chunk(0x3D3D, material + object));
}

TEST(ModelInfoTest, InfoDescribesA3dsModelAsStored) {
    TempFolder folder;
    const std::string file = folder.write("WALL.3DS", wallModel());

    ToolRun plain = runToolApart("info " + file);
    ASSERT_EQ(0, plain.status) << plain.out << plain.err;
    // The whole output is compared, so a changed order or an extra line fails too. The bounds
    // follow from the four corners: x runs from 0 to 2, y from 0 to 1 and z from 0 to 3, with no
    // axes exchanged.
    EXPECT_EQ("File: " + file +
                  "\nKind: 3DS model\nObjects: 1\n  wall: 2 faces, 4 vertices\nMaterials: 1\n"
                  "  brick (texture Brick.JPG)\nTriangles: 2\nVertices: 4\n"
                  "Bounds: min (0, 0, 0) max (2, 1, 3)\n",
              plain.out);

    ToolRun json = runToolApart("info --json " + file);
    ASSERT_EQ(0, json.status) << json.err;
    EXPECT_EQ("{\"file\": \"" + file +
                  "\", \"kind\": \"3ds\", \"objects\": [{\"name\": \"wall\", \"faces\": 2, "
                  "\"vertices\": 4}], \"materials\": [{\"name\": \"brick\", \"texture\": "
                  "\"Brick.JPG\"}], \"triangles\": 2, \"vertices\": 4, \"bounds\": {\"min\": "
                  "[0, 0, 0], \"max\": [2, 1, 3]}}\n",
              json.out);
}

TEST(ModelInfoTest, AMalformedOrMissingModelExitsWithTheReason) {
    TempFolder folder;
    const std::string whole = wallModel();
    struct Case {
        std::string name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"cut short", folder.write("cut.3ds", whole.substr(0, whole.size() - 7)), ": "},
        {"missing", folder.file("gone.3ds"), ": cannot open the file\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = runToolApart("info " + c.file);
        EXPECT_EQ(1, run.status) << c.name;
        EXPECT_TRUE(contains(run.err, "orvant-prep: cannot read 3DS file " + c.file + c.reason))
            << c.name << "\n"
            << run.err;
        // A failed read must leave standard output empty, so a script never receives half a
        // description.
        EXPECT_EQ("", run.out) << c.name;
    }
}

}  // namespace
