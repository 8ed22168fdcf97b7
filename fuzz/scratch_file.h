#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace orvant::fuzz {

// A file in a folder of this process's own, rewritten with each input, for readers that take a
// path. The folder holds nothing else, so names inside the input find no real file next to it.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) {
        char folder[] = "/tmp/orvant-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        path = std::string(folder) + "/" + name;
    }
    // A new file each time: rewriting a truncated file makes some file systems write it out to
    // disk at once, which would slow every input down to the disk's pace.
    const std::string& write(const std::uint8_t* data, std::size_t size) const {
        std::remove(path.c_str());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::string path;
};

}  // namespace orvant::fuzz
