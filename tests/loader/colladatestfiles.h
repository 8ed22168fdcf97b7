#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace orvant::test {

// A file in the test temporary folder, named after the running test so that parallel test
// programs never share one; removed when the object goes away.
class TempFile {
public:
    TempFile(const std::string& suffix, const std::string& contents) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path = ::testing::TempDir() + name + "_" + std::to_string(getpid()) + "_" +
               std::to_string(counter()++) + suffix;
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& getPath() const { return path; }
    // The folder part, with its trailing "/".
    std::string getFolder() const { return path.substr(0, path.rfind('/') + 1); }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::string path;
};

}  // namespace orvant::test
