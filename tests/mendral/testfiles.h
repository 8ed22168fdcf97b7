#pragma once

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"

namespace orvant::test::mendral {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
        : path(boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("orvant-%%%%-%%%%-%%%%")) {
        boost::filesystem::create_directories(path);
    }
    ~TempDir() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string str() const { return path.string(); }

    void write(const std::string& name, const std::string& bytes) const {
        boost::filesystem::create_directories(boost::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

private:
    boost::filesystem::path path;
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
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    bool contains(const std::string& level, const std::string& message) const {
        std::istringstream lines(text());
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("[" + level + "]", 0) == 0 && line.find(message) != std::string::npos)
                return true;
        return false;
    }

private:
    TempDir dir;
    std::string logFile;
};

}  // namespace orvant::test::mendral
