/*
 * Gives a test its own temporary folder and builds and writes files in it. The folder lives as
 * long as the object, which cannot be copied, so that two objects never remove the same one.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvant::test {

// A fresh directory under the system temp folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvant-test-XXXXXX").string();
        // mkdtemp puts the chosen name into pattern itself, replacing the X's, so pattern is the
        // path afterwards.
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& get() const { return path; }
    const std::string& str() const { return path; }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string full = file(name);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string path;
};

}  // namespace orvant::test
