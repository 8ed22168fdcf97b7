#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/logger.h"
#include "loader/load3ds.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes u16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

Bytes u32(std::uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes zeros(std::size_t n) {
    return Bytes(n, 0);
}

Bytes text(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

Bytes rawChunk(unsigned id, std::uint32_t length, const Bytes& body) {
    return join({u16(id), u32(length), body});
}

Bytes chunk(unsigned id, const Bytes& body) {
    return rawChunk(id, static_cast<std::uint32_t>(body.size() + 6), body);
}

Bytes file(const Bytes& editorBody) {
    return chunk(0x4D4D, chunk(0x3D3D, editorBody));
}

Bytes mesh(const Bytes& meshBody) {
    return chunk(0x4000, join({text("M"), chunk(0x4100, meshBody)}));
}

// Three vertices at the corners of a unit triangle.
Bytes threeVertices() {
    return chunk(0x4110, join({u16(3), zeros(36)}));
}

class Load3dsHostileTest : public ::testing::Test {
protected:
    void SetUp() override { zelvanor::Logger::instance().clearOutputs(); }
};

// Every counted list with its count at the edges of its 16-bit field and the bytes of at most one
// entry after it: 0 and 1 are read, larger counts are refused before anything is sized by them.
TEST_F(Load3dsHostileTest, CountsAtTheirEdgesAreReadOrRefusedWithoutOverreading) {
    struct List {
        const char* name;
        unsigned id;
        std::size_t entryBytes;
        bool acceptsOne;  // texture coordinates must match the three vertices
    } lists[] = {
        {"vertices", 0x4110, 12, true},
        {"texture coordinates", 0x4140, 8, false},
        {"faces", 0x4120, 8, true},
        {"face material", 0x4130, 2, true},
    };
    for (const List& list : lists) {
        for (std::uint32_t count : {0u, 1u, 0x7FFFu, 0xFFFFu}) {
            SCOPED_TRACE(testing::Message() << list.name << " count " << count);
            Bytes entries = zeros(count == 0 ? 0 : list.entryBytes);
            Bytes body;
            if (list.id == 0x4110) {
                body = chunk(0x4110, join({u16(count), entries}));
            } else if (list.id == 0x4130) {
                Bytes group = chunk(0x4130, join({text("Red"), u16(count), entries}));
                body = join({threeVertices(), chunk(0x4120, join({u16(1), zeros(8), group}))});
            } else {
                body = join({threeVertices(), chunk(list.id, join({u16(count), entries}))});
            }
            auto scene = zelvanor::parse3ds(file(mesh(body)), "", "count.3ds");
            if (count > 1 || (count == 1 && !list.acceptsOne)) {
                EXPECT_EQ(nullptr, scene);
                continue;
            }
            ASSERT_NE(nullptr, scene);
            ASSERT_EQ(1u, scene->objects.size());
            const zelvanor::Object3ds& object = scene->objects[0];
            if (list.id == 0x4110) {
                EXPECT_EQ(static_cast<int>(count), object.vertexCount());
            }
            if (list.id == 0x4120) {
                EXPECT_EQ(static_cast<int>(count), object.faceCount());
            }
            if (list.id == 0x4130) {
                std::size_t drawn = 0;
                for (const auto& group : object.faceGroups) drawn += group.faces.size();
                EXPECT_EQ(1u, drawn);  // the one face, by its group or by the default one
            }
        }
    }
}

// A chunk length is checked against what its parent has left, at every depth, whatever its value.
TEST_F(Load3dsHostileTest, ChunkLengthsThatCannotBeTrustedAreRefusedAtEveryDepth) {
    const Bytes payload = zeros(16);
    const std::uint32_t lengths[] = {0,           1,           2,           5,          6 + 17,
                                     0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFAu, 0xFFFFFFFFu};
    for (std::uint32_t length : lengths) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        Bytes top = rawChunk(0x4D4D, length, payload);
        Bytes editor = chunk(0x4D4D, rawChunk(0x3D3D, length, payload));
        Bytes vertices = file(mesh(rawChunk(0x4110, length, join({u16(1), zeros(14)}))));
        Bytes colour = file(chunk(0xAFFF, chunk(0xA010, rawChunk(0x0011, length, payload))));
        Bytes mapFile = file(chunk(0xAFFF, chunk(0xA200, rawChunk(0xA300, length, payload))));
        for (const Bytes* bytes : {&top, &editor, &vertices, &colour, &mapFile}) {
            EXPECT_EQ(nullptr, zelvanor::parse3ds(*bytes, "", "length.3ds"));
        }
    }
}

// The smallest legal chunk (its header alone) is an empty chunk, not an error.
TEST_F(Load3dsHostileTest, HeaderOnlyChunksAreEmpty) {
    Bytes bytes = file(join({rawChunk(0x1234, 6, {}), chunk(0xAFFF, rawChunk(0xA010, 6, {})),
                             mesh(join({rawChunk(0x4160 + 1, 6, {})}))}));
    auto scene = zelvanor::parse3ds(bytes, "", "empty.3ds");
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(2u, scene->materials.size());
    ASSERT_EQ(1u, scene->objects.size());
    EXPECT_EQ(0, scene->objects[0].vertexCount());
}

// Empty lists everywhere: an object with no vertices and no faces, a face list of zero faces
// carrying an empty face material and empty smoothing groups.
TEST_F(Load3dsHostileTest, AllCountsZeroGiveAnEmptyObject) {
    Bytes body =
        join({chunk(0x4110, u16(0)), chunk(0x4140, u16(0)),
              chunk(0x4120,
                    join({u16(0), chunk(0x4130, join({text(""), u16(0)})), chunk(0x4150, {})}))});
    auto scene = zelvanor::parse3ds(file(mesh(body)), "", "zero.3ds");
    ASSERT_NE(nullptr, scene);
    ASSERT_EQ(1u, scene->objects.size());
    EXPECT_EQ(0, scene->objects[0].vertexCount());
    EXPECT_EQ(0, scene->objects[0].faceCount());
}

// A NaN coordinate is data, not structure: it is read, and the unit-box fit of the finite
// vertices of the same file is not spoilt by it.
TEST_F(Load3dsHostileTest, NonFiniteVerticesDoNotSpoilTheOthers) {
    auto f32 = [](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes vertices = join(
        {u16(3), f32(0), f32(0), f32(0), f32(2), f32(0), f32(0), f32(nan), f32(nan), f32(nan)});
    auto scene = zelvanor::parse3ds(file(mesh(chunk(0x4110, vertices))), "", "nan.3ds");
    ASSERT_NE(nullptr, scene);
    const auto& v = scene->objects[0].vertices;
    EXPECT_FLOAT_EQ(-1.0f, v[0]);
    EXPECT_FLOAT_EQ(1.0f, v[3]);
}

}  // namespace
