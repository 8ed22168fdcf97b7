#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zelvanor {

// Writes the file at path through a temporary file in the same folder renamed over it, so that a
// reader sees the old file or the new one, never a part: what derived caches beside the data
// files are written with. writeBody gets the temporary file's descriptor and path and returns
// false with the reason when it failed. False with the reason (the folder's error, such as a
// read-only file system) when nothing was written; the temporary file is then removed.
using FileBodyWriter =
    std::function<bool(int fd, const std::string& temporaryPath, std::string& reason)>;
bool replaceFileAtomically(const std::string& path, const FileBodyWriter& writeBody,
                           std::string& reason);

// Writes size bytes at the descriptor's position, retrying short and interrupted writes.
bool writeAllBytes(int fd, const void* data, std::size_t size);

// The reason with the system's text for errno appended.
std::string withErrnoText(const std::string& what);

}  // namespace zelvanor
