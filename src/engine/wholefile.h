#pragma once

#include <fstream>
#include <string>

namespace zelvanor {

// Reads a whole file into a byte container. A path that opens but cannot be read (a directory,
// a device error) gives false instead of the exception a stream iterator would let escape.
template <class Bytes>
bool readWholeFile(const std::string& path, Bytes& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.insert(out.end(), chunk, chunk + in.gcount());
    }
    return !in.bad();
}

}  // namespace zelvanor
