/*
 * Checks how readElements treats accessor ranges and normalised integers, using models built
 * directly as TinyGLTF structures rather than parsed text. smallModel() gives one valid accessor,
 * a test changes a field or two of the model, and refusalOf() turns the thrown Refusal into its
 * text so that a table can compare messages. An empty text means the read went through.
 */
#include "loader/gltfaccessor.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstdint>
#include <string>

#include "loader/gltfrefusal.h"

namespace {

using zelvanor::gltf::Refusal;

// One view of 12 bytes over a buffer of 16, read as accessor 0.
tinygltf::Model smallModel() {
    tinygltf::Model model;
    model.buffers.emplace_back();
    model.buffers[0].data.assign(16, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // The view covers bytes 4 to 15, ending exactly at the buffer's end, and one VEC3 of floats
    // fills its 12 bytes, so a count or an offset larger by one is already out of range.
    view.byteOffset = 4;
    view.byteLength = 12;
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = 0;
    accessor.byteOffset = 0;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.type = TINYGLTF_TYPE_VEC3;
    accessor.count = 1;
    model.accessors.push_back(accessor);
    return model;
}

std::string refusalOf(const tinygltf::Model& model) {
    try {
        zelvanor::gltf::readElements(model, 0);
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

// Sums of hostile offsets and counts must not wrap around into a range that looks valid.
TEST(GltfAccessorTest, HugeOffsetsAndCountsAreRefusedBeforeAnyAllocation) {
    struct Case {
        const char* name;
        void (*spoil)(tinygltf::Model&);
        const char* reason;
    } cases[] = {
        {"fits", [](tinygltf::Model&) {}, ""},
        {"accessor offset", [](tinygltf::Model& m) { m.accessors[0].byteOffset = SIZE_MAX - 4; },
         "accessor 0 lies past the end of its buffer view"},
        {"count", [](tinygltf::Model& m) { m.accessors[0].count = SIZE_MAX / 2; },
         "accessor 0 lies past the end of its buffer view"},
        {"stride times count",
         [](tinygltf::Model& m) {
             // With a 64-bit size, four strides come to SIZE_MAX - 3, and adding the last
             // element's 12 bytes wraps to 8, which would seem to fit the 12-byte view.
             m.bufferViews[0].byteStride = SIZE_MAX / 4;
             m.accessors[0].count = 5;
         },
         "accessor 0 lies past the end of its buffer view"},
        {"view offset", [](tinygltf::Model& m) { m.bufferViews[0].byteOffset = SIZE_MAX - 8; },
         "buffer view 0 lies past the end of its buffer"},
        {"view length", [](tinygltf::Model& m) { m.bufferViews[0].byteLength = SIZE_MAX; },
         "buffer view 0 lies past the end of its buffer"},
        {"no view, huge count",
         [](tinygltf::Model& m) {
             // Without a view there is no byte range to hold the count against; times three
             // components it is SIZE_MAX with a 64-bit size, and times four bytes it wraps.
             m.accessors[0].bufferView = -1;
             m.accessors[0].count = SIZE_MAX / 3;
         },
         "accessor 0 claims more elements than it can hold"},
        {"double components",
         [](tinygltf::Model& m) { m.accessors[0].componentType = TINYGLTF_COMPONENT_TYPE_DOUBLE; },
         "accessor 0 has an unknown component type"},
        {"sparse count",
         [](tinygltf::Model& m) {
             // The accessor has one element, so two substitutes are too many.
             m.accessors[0].sparse.isSparse = true;
             m.accessors[0].sparse.count = 2;
         },
         "accessor 0 substitutes more elements than it holds"},
    };
    for (const auto& c : cases) {
        tinygltf::Model model = smallModel();
        c.spoil(model);
        EXPECT_EQ(c.reason, refusalOf(model)) << c.name;
    }
}

TEST(GltfAccessorTest, NormalisedIntegersMapOntoTheUnitRange) {
    tinygltf::Model model = smallModel();
    // 32767 maps to 1, and -32768 / 32767 is slightly below -1, so the middle value has to be
    // clamped to -1.
    const std::int16_t shorts[] = {32767, -32768, 0};
    std::memcpy(model.buffers[0].data.data() + 4, shorts, sizeof shorts);
    model.accessors[0].componentType = TINYGLTF_COMPONENT_TYPE_SHORT;
    model.accessors[0].normalized = true;
    zelvanor::gltf::Elements elements = zelvanor::gltf::readElements(model, 0);
    ASSERT_EQ(3u, elements.values.size());
    EXPECT_FLOAT_EQ(1.0f, elements.values[0]);
    EXPECT_FLOAT_EQ(-1.0f, elements.values[1]);
    EXPECT_FLOAT_EQ(0.0f, elements.values[2]);
}

}  // namespace
