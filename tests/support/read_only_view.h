#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace orvant::test {

// What inReadOnlyView returns when no read-only mount can be made here (a test skips then).
constexpr int kNoReadOnlyView = 77;

// Runs check in a child process whose view of folder is a read-only mount, as a town on a
// read-only medium. Returns 0 when the check held, 1 when it did not, kNoReadOnlyView when no
// such mount can be made.
inline int inReadOnlyView(const std::string& folder, const std::function<bool()>& check) {
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            _exit(kNoReadOnlyView);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orvant::test
