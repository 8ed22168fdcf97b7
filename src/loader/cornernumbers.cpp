/*
 * Decides once, in the constructor, whether a corner's indices can be folded into one slot number,
 * like digits of a number with mixed bases; number() then uses either that slot or the hash map
 * throughout.
 */
#include "loader/cornernumbers.h"

namespace zelvanor {

namespace {

constexpr std::uint32_t kUnnumbered = UINT32_MAX;

// Flat tables stay within a few entries per corner, so a small mesh never fills a large one.
std::size_t flatLimit(std::size_t corners) {
    return 8 * corners + 256;
}

}  // namespace

std::size_t CornerNumbers::Hash::operator()(const Corner& corner) const {
    std::size_t hash = 0;
    for (std::uint32_t value : corner) hash = hash * 1000003u ^ value;
    return hash;
}

CornerNumbers::CornerNumbers(const std::array<std::size_t, kInputs>& counts, std::size_t corners) {
    const std::size_t limit = flatLimit(corners);
    std::size_t size = 1;
    for (std::size_t input = 0; input < kInputs; ++input) {
        if (counts[input] == 0) continue;
        strides[input] = size;
        // Dividing the limit avoids an overflowing product. Returning here leaves flat false, so
        // the strides set so far go unused.
        if (counts[input] > limit / size) return;
        size *= counts[input];
    }
    flat = true;
    table.assign(size, kUnnumbered);
}

std::pair<std::uint32_t, bool> CornerNumbers::number(const Corner& corner, std::uint32_t next) {
    if (!flat) {
        auto [entry, added] = map.try_emplace(corner, next);
        return {entry->second, added};
    }
    std::size_t slot = 0;
    // With counts 4, 0, 3, 0, 0 the strides are 1, 0, 4, 0, 0, so corner 2, 9, 1, 0, 0 lands in
    // slot 2 + 4 = 6 of 12.
    for (std::size_t input = 0; input < kInputs; ++input) slot += corner[input] * strides[input];
    if (table[slot] != kUnnumbered) return {table[slot], false};
    table[slot] = next;
    return {next, true};
}

void CornerNumbers::reserve(std::size_t corners) {
    if (!flat) map.reserve(map.size() + corners);
}

}  // namespace zelvanor
