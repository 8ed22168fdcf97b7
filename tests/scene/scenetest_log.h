/*
 * Points the shared logger at a file named after the running test and reads that file back as
 * text, so an object can only be made inside a test. Its constructor clears all other outputs, so
 * one capture at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"

namespace scenetest {

// Sends every log line to a file of its own for the duration of a test.
class LogCapture {
public:
    LogCapture() {
        path = ::testing::TempDir() + "scenelog_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(path.c_str());
        zelvanor::Logger::instance().clearOutputs();
        zelvanor::Logger::instance().setThreshold(zelvanor::LOG_ALL);
        zelvanor::Logger::instance().addOutput(zelvanor::LOG_ALL, path);
    }
    ~LogCapture() {
        // The output is dropped before its file is removed, and the threshold ends at critical
        // whatever it was earlier.
        zelvanor::Logger::instance().clearOutputs();
        zelvanor::Logger::instance().setThreshold(zelvanor::LOG_CRITICAL);
        std::remove(path.c_str());
    }
    std::string text() const {
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

private:
    std::string path;
};

}  // namespace scenetest
