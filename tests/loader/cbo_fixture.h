#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace cbotest {

// Bytes of a scene file put together field by field, independently of the writer.
class Bytes {
public:
    Bytes& i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) data.push_back(static_cast<char>((u >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(static_cast<std::int32_t>(u));
    }
    Bytes& floats(std::initializer_list<float> values) {
        for (float v : values) f32(v);
        return *this;
    }
    Bytes& str(const std::string& s) {
        i32(static_cast<std::int32_t>(s.size()));
        data += s;
        data.push_back('\0');
        return *this;
    }
    Bytes& raw(std::initializer_list<int> values) {
        for (int v : values) data.push_back(static_cast<char>(v));
        return *this;
    }
    std::string data;
};

// Named by process too: other checkouts run the same tests at the same time, and a file cut short
// by one while another maps it ends that one with a bus error.
inline std::string tempPath(const std::string& tag) {
    return ::testing::TempDir() + "cbo_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(getpid()) + "_" + tag + ".cbo";
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cbotest
