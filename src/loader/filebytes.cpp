#include "loader/filebytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/filekey.h"
#include "engine/wholefile.h"

namespace zelvanor {

namespace {

// The mappings being read, watched by the SIGBUS handler. A fixed table of atomics: the handler
// may run at any moment and must neither lock nor allocate.
struct Watched {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int kWatched = 32;
Watched watched[kWatched];
std::atomic<bool> claimed[kWatched];
struct sigaction previousAction;
std::uintptr_t pageSize = 4096;

void passOn(int signal, siginfo_t* info, void* context) {
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        // Not a cut file we watch: the default action, as without this handler.
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
}

// Puts zero pages over the rest of a watched mapping past the faulting page, so that the read
// goes on and the reader learns afterwards that the file was cut.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Watched& mapping : watched) {
        const std::uintptr_t begin = mapping.begin.load();
        const std::uintptr_t end = mapping.end.load();
        if (begin == 0 || address < begin || address >= end) continue;
        const std::uintptr_t page = address / pageSize * pageSize;
        void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        mapping.cut.store(true);
        return;
    }
    passOn(signal, info, context);
}

void installHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousAction);
    });
}

// A slot of the table for the mapping, or -1 when all are taken.
int watch(const void* begin, std::size_t length) {
    installHandler();
    for (int i = 0; i < kWatched; ++i) {
        bool expected = false;
        if (!claimed[i].compare_exchange_strong(expected, true)) continue;
        const auto start = reinterpret_cast<std::uintptr_t>(begin);
        const std::uintptr_t end = (start + length + pageSize - 1) / pageSize * pageSize;
        watched[i].cut.store(false);
        watched[i].end.store(end);
        watched[i].begin.store(start);
        return i;
    }
    return -1;
}

void unwatch(int slot) {
    watched[slot].begin.store(0);
    watched[slot].end.store(0);
    claimed[slot].store(false);
}

}  // namespace

FileBytes::~FileBytes() {
    if (guard >= 0) unwatch(guard);
    if (mapped) munmap(mapped, length);
    if (descriptor >= 0) ::close(descriptor);
}

bool FileBytes::open(const std::string& name) {
    path = name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (regular) {
        length = static_cast<std::size_t>(info.st_size);
        void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view != MAP_FAILED) {
            guard = watch(view, length);
            if (guard >= 0) {
                mapped = view;
                madvise(mapped, length, MADV_SEQUENTIAL);
            } else {
                munmap(view, length);
            }
        }
    }
    if (mapped) {
        descriptor = fd;
        return true;
    }
    ::close(fd);
    return readStream(path);
}

bool FileBytes::hashFrom(std::size_t offset, std::uint64_t& hash) const {
    if (offset > size()) return false;
    if (!mapped) {
        hash = hashBytes(copy.data() + offset, copy.size() - offset);
        return true;
    }
    return hashFileFrom(descriptor, path, offset, length, hash);
}

void FileBytes::releaseBefore(std::size_t offset) {
    if (!mapped) return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t end = std::min(offset, length) / page * page;
    // Each release flushes the mapping from every core the process runs on (the rasteriser's
    // threads included), which costs far more than the pages: release in windows, not per object.
    constexpr std::size_t kWindow = 4 * 1024 * 1024;
    if (end < released + kWindow && end < length / page * page) return;
    if (end <= released) return;
    madvise(static_cast<char*>(mapped) + released, end - released, MADV_DONTNEED);
    released = end;
}

bool FileBytes::wasCut() const {
    return guard >= 0 && watched[guard].cut.load();
}

bool FileBytes::readStream(const std::string& path) {
    return readWholeFile(path, copy);
}

}  // namespace zelvanor
