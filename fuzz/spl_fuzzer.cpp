#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "scratch_file.h"

// The library is read from a real file, as the header check and the folder of the texture names
// belong to loading; the file sits in a folder of its own holding nothing else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const orvant::fuzz::ScratchFile file("fuzz.spl");
    zelvanor::materials::MaterialLibrary library;
    if (library.load(file.write(data, size))) {
        for (const auto& entry : library.getMaterials()) {
            if (!entry.second || entry.second->getName() != entry.first) std::abort();
        }
    }
    return 0;
}
