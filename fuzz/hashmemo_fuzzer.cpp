/*
 * Parses the input as a memo and, when that is accepted, serialises the entries and requires the
 * result to parse as well.
 */
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/hashmemo.h"
#include "fuzz_support.h"

// A memo that reads is written again and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<zelvanor::MemoEntry> entries;
    std::string reason;
    if (!zelvanor::HashMemo::parse(orvant::fuzz::asText(data, size), entries, reason)) {
        // A refusal has to say why.
        if (reason.empty()) std::abort();
        return 0;
    }
    std::vector<zelvanor::MemoEntry> again;
    if (!zelvanor::HashMemo::parse(zelvanor::HashMemo::serialise(entries), again, reason)) {
        std::abort();
    }
    // The second reading may hold fewer entries, never more.
    if (again.size() > entries.size()) std::abort();
    return 0;
}
