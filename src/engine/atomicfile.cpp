/*
 * Writes a file under a temporary name and renames it into place once its content is complete.
 * replaceFileAtomically creates the file, lets the callback fill it, closes it and renames it, and
 * a failure at one step skips the rename and removes the temporary file.
 */
#include "engine/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zelvanor {
namespace {

// Files made here are readable as the process's file mask allows, as any other file it writes.
void applyFileMask(int fd) {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

}  // namespace

std::string withErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeAllBytes(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        // A signal before any byte was written is no failure, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool replaceFileAtomically(const std::string& path, const FileBodyWriter& writeBody,
                           std::string& reason) {
    const std::filesystem::path target(path);
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // The call replaces the X characters in place, so temporary then holds the real name used
    // below.
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = withErrnoText("cannot create a file in " + target.parent_path().string());
        return false;
    }
    applyFileMask(fd);
    bool written = writeBody(fd, temporary, reason);
    // The descriptor is closed here even after a failed body, so writeBody must leave it open; its
    // own reason is then kept.
    if (::close(fd) != 0 && written) {
        reason = withErrnoText("cannot write");
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = withErrnoText("cannot replace " + path);
        written = false;
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace zelvanor
