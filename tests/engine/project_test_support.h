/*
 * Gives the project and pass tests a private folder on disk, a substring counter for log checks,
 * and a tiny 3DS model built in memory, which tests write into the folder to have something
 * loadable.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace projecttest {

// A folder of this test alone, removed with the object.
class TempFolder {
public:
    // Must run inside a test, since current_test_info() is null outside one; a fixture member
    // meets this. The process id keeps parallel runs apart, and leftovers under the same path are
    // removed before the folder is made.
    TempFolder()
        : path(::testing::TempDir() + "project_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid())) {
        std::system(("rm -rf '" + path + "' && mkdir -p '" + path + "'").c_str());
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    const std::string& get() const { return path; }
    std::string file(const std::string& name) const { return path + "/" + name; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    void writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

private:
    std::string path;
};

// The search moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
inline int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A 3D Studio file with the material Red and one triangle that uses it.
inline std::vector<unsigned char> triangle3ds() {
    using Bytes = std::vector<unsigned char>;
    auto u16 = [](unsigned v) {
        return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The length covers the header too: 2 bytes of id and 4 of length, low byte first. A body of 3
    // bytes gives 9, and a chunk wrapped around that one gives 15.
    auto chunk = [&](unsigned id, const Bytes& body) {
        const auto length = static_cast<std::uint32_t>(body.size() + 6);
        Bytes out = u16(id);
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(length >> shift));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    // The extra byte is the terminating zero, so "Red" takes 4 bytes.
    auto text = [](const std::string& s) { return Bytes(s.c_str(), s.c_str() + s.size() + 1); };
    auto floats = [](std::initializer_list<float> values) {
        Bytes out;
        for (float v : values) {
            const auto* raw = reinterpret_cast<const unsigned char*>(&v);
            out.insert(out.end(), raw, raw + 4);
        }
        return out;
    };
    // Chunks are built from the inside out, because a parent's length depends on its finished
    // children.
    Bytes red = chunk(
        0xAFFF, join({chunk(0xA000, text("Red")), chunk(0xA020, chunk(0x0011, Bytes{255, 0, 0}))}));
    // One face with corners 0, 1, 2 and flags 0, then the material group: the name, a count of 1
    // and face index 0. The name has to match the material above.
    Bytes faces = join({u16(1), u16(0), u16(1), u16(2), u16(0),
                        chunk(0x4130, join({text("Red"), u16(1), u16(0)}))});
    Bytes mesh =
        chunk(0x4100, join({chunk(0x4110, join({u16(3), floats({0, 0, 0, 1, 0, 0, 0, 1, 0})})),
                            chunk(0x4120, faces)}));
    Bytes object = chunk(0x4000, join({text("Tri"), mesh}));
    return chunk(0x4D4D, chunk(0x3D3D, join({red, object})));
}

}  // namespace projecttest
