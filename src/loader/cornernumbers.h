#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelvanor {

// Numbers the distinct index tuples of a mesh's corners in the order they first appear. When
// the tuples can take few values (the product of the inputs' item counts is small beside the
// corners), the numbers sit in a flat table indexed by the tuple; otherwise in a hash map. A
// town of small meshes in the hash map allocated a node per vertex.
class CornerNumbers {
public:
    static constexpr std::size_t kInputs = 5;
    using Corner = std::array<std::uint32_t, kInputs>;

    // counts: each input's item count, 0 for an input the corners do not use (its index is
    // ignored); corners: how many corners are expected, which bounds the flat table.
    CornerNumbers(const std::array<std::size_t, kInputs>& counts, std::size_t corners);

    // The corner's number and true when it is new and was given `next`; each index must be
    // below its input's count.
    std::pair<std::uint32_t, bool> number(const Corner& corner, std::uint32_t next);
    void reserve(std::size_t corners);

private:
    struct Hash {
        std::size_t operator()(const Corner& corner) const;
    };

    std::array<std::size_t, kInputs> strides{};
    bool flat = false;
    std::vector<std::uint32_t> table;
    std::unordered_map<Corner, std::uint32_t, Hash> map;
};

}  // namespace zelvanor
