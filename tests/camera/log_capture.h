#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"

// Collects the engine's log lines in a file of this test for the lifetime of the object.
class LogCapture {
public:
    LogCapture()
        : path(::testing::TempDir() + "camera_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".log") {
        std::remove(path.c_str());
        zelvanor::Logger::instance().clearOutputs();
        zelvanor::Logger::instance().addOutput(zelvanor::LOG_ALL, path);
    }
    ~LogCapture() {
        zelvanor::Logger::instance().clearOutputs();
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
