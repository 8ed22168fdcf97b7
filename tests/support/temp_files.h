#pragma once

#include <stdlib.h>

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
            (std::filesystem::temp_directory_path() / "orvant-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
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
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string path;
};

// Sends every log line into a temporary file for the lifetime of the capture.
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
    // True when a line of the given level holds the fragment.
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

}  // namespace orvant::test
