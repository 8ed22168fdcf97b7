/*
 * Writes two memo seeds through the engine's own serialiser, one without entries and one with two.
 */
#include "engine/hashmemo.h"
#include "seedfiles.h"

namespace orvant::fuzz {

void writeHashMemoSeeds(const std::string& folder) {
    zelvanor::MemoEntry data{"/town/secxiv/terreno.cbo", 0, {2049, 131, 311704142, 17, 19}, 7};
    // Unlike the entry above, its second field is not zero.
    zelvanor::MemoEntry cache{"/town/secxiv/terreno.cbo.pieces", 64, {2049, 132, 96, 23, 29}, 11};
    writeSeed(folder, "hashmemo", "empty.memo", zelvanor::HashMemo::serialise({}));
    writeSeed(folder, "hashmemo", "two.memo", zelvanor::HashMemo::serialise({data, cache}));
}

}  // namespace orvant::fuzz
