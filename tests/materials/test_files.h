/*
 * Builds paths of shader files below the test data directory macro.
 */
#pragma once

#include <string>

#include "support/temp_files.h"

namespace orvant::test {

inline std::string shaderData(const std::string& name) {
    return std::string(ORVANT_TEST_DATA_DIR) + "/shaders/" + name;
}

}  // namespace orvant::test
