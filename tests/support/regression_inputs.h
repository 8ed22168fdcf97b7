#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvant::test {

// A file's bytes, whole.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The inputs under tests/data/regressions/<format> (each once broke a reader), as name and
// bytes, in name order. The fuzzers replay the same folder.
inline std::vector<std::pair<std::string, std::string>> regressionInputs(
    const std::string& format) {
    std::vector<std::pair<std::string, std::string>> inputs;
    std::filesystem::path folder =
        std::filesystem::path(ORVANT_TEST_DATA_DIR) / "regressions" / format;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            inputs.emplace_back(entry.path().filename().string(), fileBytes(entry.path()));
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace orvant::test
