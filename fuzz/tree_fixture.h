/*
 * Builds a small bumpy grid of shared vertices and splits its triangles into two index lists, west
 * and east, which lists() pairs with the positions.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/filekey.h"
#include "math/vec3.h"
#include "world/meshshapes.h"

namespace orvant::fuzz {

// The triangle lists and data-file key the tree cache harness reads its inputs against; its
// seeds are caches made from exactly these.
struct TreeFixture {
    TreeFixture() {
        for (std::uint32_t z = 0; z <= kCells; ++z) {
            for (std::uint32_t x = 0; x <= kCells; ++x) {
                // Heights are 0, 0.5 or 1: x = 2, z = 4 gives 8 % 3 = 2, so 1.0.
                positions.emplace_back(static_cast<float>(x),
                                       static_cast<float>((x * z) % 3) * 0.5f,
                                       static_cast<float>(z));
            }
        }
        for (std::uint32_t z = 0; z < kCells; ++z) {
            for (std::uint32_t x = 0; x < kCells; ++x) {
                // A row holds 7 vertices, so c lies one row past a: x = 1, z = 2 gives a = 15 and
                // c = 22.
                const std::uint32_t a = z * (kCells + 1) + x, c = a + kCells + 1;
                (x < kCells / 2 ? west : east)
                    .insert((x < kCells / 2 ? west : east).end(), {a, c, a + 1, a + 1, c, c + 1});
            }
        }
    }
    // The result points into this fixture, which must outlive it.
    zelvanor::world::MeshLists lists(bool western) const {
        return {&positions, western ? &west : &east};
    }

    static constexpr std::uint32_t kCells = 6;
    static constexpr zelvanor::FileKey kSource{4096, 1700000000000000000, 0x0123456789abcdefULL};
    zelvanor::render::AttributeList positions;
    zelvanor::render::IndexList west, east;
};

}  // namespace orvant::fuzz
