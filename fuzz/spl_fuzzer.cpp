#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"

// The library is read from a real file, as the header check and the folder of the texture names
// belong to loading; the file sits in a folder of its own holding nothing else.
static const std::string& libraryPath() {
    static const std::string path = [] {
        char folder[] = "/tmp/orvant-fuzz-spl-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        return std::string(folder) + "/fuzz.spl";
    }();
    return path;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    {
        std::ofstream file(libraryPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zelvanor::materials::MaterialLibrary library;
    if (library.load(libraryPath())) {
        for (const auto& entry : library.getMaterials()) {
            if (!entry.second || entry.second->getName() != entry.first) std::abort();
        }
    }
    return 0;
}
