#pragma once

#include <cstddef>
#include <string>

namespace zelvanor {

// How loading one file went: ok, or the reason it failed, with the file and, where the fault
// has a place in it, the byte offset. message() puts a failure on one line, for the log and for
// command-line tools alike.
class LoadResult {
public:
    // Ok.
    LoadResult() = default;
    static LoadResult failure(std::string file, std::string reason);
    static LoadResult failureAt(std::string file, std::size_t offset, std::string reason);

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const std::string& file() const { return fileName; }
    const std::string& reason() const { return why; }
    bool hasOffset() const { return offsetKnown; }
    std::size_t offset() const { return byteOffset; }

    // "REASON", or "REASON at byte offset N"; empty when ok.
    std::string explanation() const;
    // "FILE: " and the explanation; empty when ok.
    std::string message() const;

private:
    bool failed = false;
    std::string fileName;
    std::string why;
    bool offsetKnown = false;
    std::size_t byteOffset = 0;
};

}  // namespace zelvanor
