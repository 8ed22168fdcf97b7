#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"

namespace orvant::test {

// A fresh directory under the system temp folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvant-mat-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::string& get() const { return path; }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::string full = file(name);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }

private:
    std::string path;
};

// Adds a file output to the logger for the lifetime of the object and reads back what reached it.
class LogCapture {
public:
    LogCapture() : logFile(dir.file("log.txt")) {
        zelvanor::Logger::instance().clearOutputs();
        zelvanor::Logger::instance().addOutput(zelvanor::LOG_ALL, logFile);
    }
    ~LogCapture() { zelvanor::Logger::instance().clearOutputs(); }

    std::string text() const {
        std::ifstream in(logFile);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool has(const std::string& levelName, const std::string& fragment) const {
        std::istringstream lines(text());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("[" + levelName + "]", 0) == 0 &&
                line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    TempDir dir;
    std::string logFile;
};

inline std::string shaderData(const std::string& name) {
    return std::string(ORVANT_TEST_DATA_DIR) + "/shaders/" + name;
}

}  // namespace orvant::test
