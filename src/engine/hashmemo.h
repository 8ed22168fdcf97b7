#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zelvanor {

// What a file's bytes are known by without reading them: the inode and its size and times. The
// change time moves with every write and cannot be set back (only the clock can), so an
// unchanged identity means unchanged bytes.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

// False when the descriptor, or the path, is no regular file.
bool identityOf(int fd, FileIdentity& identity);
bool identityOf(const std::string& path, FileIdentity& identity);

// One remembered hash: of the bytes from offset `from` to the end of the file at path.
struct MemoEntry {
    std::string path;
    std::uint64_t from = 0;
    FileIdentity identity;
    std::uint64_t hash = 0;
};

// The hashes of large files, remembered by identity so that a file of hundreds of megabytes is
// hashed once, not at every start. Kept in a small file of its own (written atomically, read
// through the bounds-checked reader); a memo that cannot be read or written only costs hashing.
class HashMemo {
public:
    // An empty path keeps the memo in this process only.
    explicit HashMemo(std::string file = "");

    bool find(const std::string& path, std::uint64_t from, const FileIdentity& identity,
              std::uint64_t& hash);
    // hashedAtNs is the wall-clock time the identity was taken. A file changed within a second
    // before it may be written again with the same change time, so it is not remembered.
    void remember(const std::string& path, std::uint64_t from, const FileIdentity& identity,
                  std::uint64_t hash, std::int64_t hashedAtNs);
    // Drops what is remembered of path, as when its caches are removed.
    void forget(const std::string& path);

    // The memo file's bytes; false with the reason when they are not such a file.
    static std::string serialise(const std::vector<MemoEntry>& entries);
    static bool parse(const std::string& bytes, std::vector<MemoEntry>& entries,
                      std::string& reason);
    // Entries beyond this, the least recently remembered, are dropped.
    static constexpr std::size_t kMaxEntries = 256;

private:
    void loadOnce();
    void save();

    std::string file;
    bool loaded = false;
    std::vector<MemoEntry> entries;
    std::mutex lock;
};

// The memo of this process: in the user's cache folder ($XDG_CACHE_HOME, or ~/.cache, under
// orvant/), or in memory only when neither is set.
HashMemo& processHashMemo();
std::string defaultHashMemoFile();

// The wall-clock time now, in nanoseconds.
std::int64_t wallClockNs();

}  // namespace zelvanor
