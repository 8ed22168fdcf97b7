/*
 * Remembers the hashes of files between runs as a list of entries, newest first, backed by one
 * small file. Lookups, additions and removals take the same path: the name is made absolute, the
 * mutex is taken, the file is read if this is the first use, and the list is searched or changed.
 * A change to the list rewrites the whole file. A caller takes the wall-clock time first, then the
 * file's identity, then the hash, since the settle rule compares that time with the file's change
 * time.
 */
#include "engine/hashmemo.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/atomicfile.h"
#include "engine/filekey.h"
#include "engine/wholefile.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"

namespace zelvanor {
namespace {

constexpr char kMagic[8] = {'Z', 'V', 'H', 'A', 'S', 'H', 'M', '\n'};
constexpr std::uint32_t kVersion = 1;
constexpr std::int64_t kSettleNs = 1000000000;
// Path length and its zero byte, then seven 64-bit fields.
constexpr std::size_t kSmallestEntry = 4 + 1 + 7 * 8;

// 2 s and 5 ns become 2000000005.
std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Entries are found by the file's absolute path, however it was named.
std::string absolutePath(const std::string& path) {
    // The error_code overload reports failure without throwing, and the name is then used as
    // given. Normalising is purely textual: "/a/../b" becomes "/b", but symbolic links are not
    // resolved, so a file reached through two links has two entries.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The order of fields must match readEntry; a change to either needs a new kVersion, or older
// files would be misread. The signed times are stored as their unsigned bit patterns and cast back
// on reading.
void writeEntry(scene::ByteWriter& out, const MemoEntry& entry) {
    out.writeString(entry.path);
    out.writeUInt64(entry.from);
    out.writeUInt64(entry.identity.device);
    out.writeUInt64(entry.identity.inode);
    out.writeUInt64(entry.identity.size);
    out.writeUInt64(static_cast<std::uint64_t>(entry.identity.modifiedNs));
    out.writeUInt64(static_cast<std::uint64_t>(entry.identity.changedNs));
    out.writeUInt64(entry.hash);
}

bool readEntry(scene::ByteReader& in, MemoEntry& entry) {
    std::uint64_t modified = 0, changed = 0;
    // The chain stops at the first failed read and may leave the entry half filled; parse then
    // discards the whole list.
    const bool read = in.readString(entry.path) && in.readUInt64(entry.from) &&
                      in.readUInt64(entry.identity.device) && in.readUInt64(entry.identity.inode) &&
                      in.readUInt64(entry.identity.size) && in.readUInt64(modified) &&
                      in.readUInt64(changed) && in.readUInt64(entry.hash);
    entry.identity.modifiedNs = static_cast<std::int64_t>(modified);
    entry.identity.changedNs = static_cast<std::int64_t>(changed);
    return read;
}

bool identityFrom(const struct stat& info, FileIdentity& identity) {
    if (!S_ISREG(info.st_mode)) return false;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedNs = nanoseconds(info.st_mtim);
    identity.changedNs = nanoseconds(info.st_ctim);
    return true;
}

}  // namespace

bool identityOf(int fd, FileIdentity& identity) {
    struct stat info {};
    return fstat(fd, &info) == 0 && identityFrom(info, identity);
}

// stat follows symbolic links, so the identity is the target's, as it is for a descriptor opened
// through the link.
bool identityOf(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && identityFrom(info, identity);
}

std::int64_t wallClockNs() {
    // The real-time clock is needed because the result is compared with file change times; a
    // monotonic clock has another origin.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

HashMemo::HashMemo(std::string file) : file(std::move(file)) {}

bool HashMemo::find(const std::string& name, std::uint64_t from, const FileIdentity& identity,
                    std::uint64_t& hash) {
    const std::string path = absolutePath(name);
    std::lock_guard<std::mutex> hold(lock);
    loadOnce();
    for (const MemoEntry& entry : entries) {
        if (entry.path == path && entry.from == from && entry.identity == identity) {
            hash = entry.hash;
            return true;
        }
    }
    return false;
}

void HashMemo::remember(const std::string& name, std::uint64_t from, const FileIdentity& identity,
                        std::uint64_t hash, std::int64_t hashedAtNs) {
    // With hashedAtNs at 10 s, a change at 9.5 s is too recent and is skipped, while one at 9 s or
    // earlier is remembered. A change time in the future is skipped too.
    if (identity.changedNs > hashedAtNs - kSettleNs) return;
    const std::string path = absolutePath(name);
    std::lock_guard<std::mutex> hold(lock);
    loadOnce();
    // Dropping the old entry first keeps one per path and offset. The new one goes to the front,
    // so the resize below cuts the entries remembered longest ago; find does not reorder them.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const MemoEntry& entry) {
                                     return entry.path == path && entry.from == from;
                                 }),
                  entries.end());
    entries.insert(entries.begin(), MemoEntry{path, from, identity, hash});
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    save();
}

void HashMemo::forget(const std::string& name) {
    const std::string path = absolutePath(name);
    std::lock_guard<std::mutex> hold(lock);
    loadOnce();
    const std::size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const MemoEntry& entry) { return entry.path == path; }),
                  entries.end());
    if (entries.size() != before) save();
}

// Called with the lock held, as save is. The flag is set before reading, so a missing or damaged
// file is tried only once and the memo starts empty.
void HashMemo::loadOnce() {
    if (loaded) return;
    loaded = true;
    std::string bytes, reason;
    if (!file.empty() && readWholeFile(file, bytes)) parse(bytes, entries, reason);
}

void HashMemo::save() {
    if (file.empty()) return;
    // Failures here and in the replacement below are dropped: the entries stay in memory and the
    // next change tries to write again.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    const std::string bytes = serialise(entries);
    std::string reason;
    replaceFileAtomically(
        file,
        [&](int fd, const std::string&, std::string& why) {
            if (writeAllBytes(fd, bytes.data(), bytes.size())) return true;
            why = withErrnoText("cannot write");
            return false;
        },
        reason);
}

std::string HashMemo::serialise(const std::vector<MemoEntry>& entries) {
    // Overlong paths are filtered out before the count is written, so that the count matches the
    // entries that follow.
    std::vector<const MemoEntry*> kept;
    for (const MemoEntry& entry : entries) {
        if (entry.path.size() <= scene::kMaxStringLength) kept.push_back(&entry);
    }
    std::ostringstream stream;
    scene::ByteWriter out(stream);
    out.writeBytes(kMagic, sizeof kMagic);
    out.writeUInt32s(&kVersion, 1);
    out.writeInt32(static_cast<std::int32_t>(kept.size()));
    for (const MemoEntry* entry : kept) writeEntry(out, *entry);
    std::string bytes = stream.str();
    // The trailing 8 bytes hash everything before them, from the magic to the last entry.
    const std::uint64_t hash = hashBytes(bytes.data(), bytes.size());
    std::ostringstream tail;
    scene::ByteWriter(tail).writeUInt64(hash);
    return bytes + tail.str();
}

bool HashMemo::parse(const std::string& bytes, std::vector<MemoEntry>& entries,
                     std::string& reason) {
    entries.clear();
    // The least size is 16 bytes, magic and trailing hash, which keeps the subtractions below from
    // wrapping around.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
        reason = "not a hash memo";
        return false;
    }
    const std::size_t body = bytes.size() - 8;
    scene::ByteReader tail(bytes.data() + body, 8);
    std::uint64_t hash = 0;
    // Checked before any field is used, so a truncated or altered file is refused as a whole.
    if (!tail.readUInt64(hash) || hash != hashBytes(bytes.data(), body)) {
        reason = "memo damaged";
        return false;
    }
    scene::ByteReader in(bytes.data() + sizeof kMagic, body - sizeof kMagic);
    std::uint32_t version = 0;
    std::size_t count = 0;
    if (!in.readUInt32(version) || version != kVersion) {
        reason = "memo of another format version";
    } else if (!in.readCount(kSmallestEntry, count)) {
        reason = "entry count out of range";
    } else {
        entries.resize(count);
        for (MemoEntry& entry : entries) {
            if (!readEntry(in, entry)) break;
        }
        if (!in.failed() && in.atEnd()) return true;
        reason = in.failed() ? in.failure() : "bytes after the last entry";
    }
    // A failed parse hands back no entries rather than the ones read so far.
    entries.clear();
    return false;
}

std::string defaultHashMemoFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path folder;
    // Relative or empty values are passed over, as they would make the location depend on the
    // working directory.
    if (cache && *cache == '/') {
        folder = cache;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        folder = std::filesystem::path(home) / ".cache";
    } else {
        // An empty name makes loadOnce and save skip the disk.
        return "";
    }
    return (folder / "orvant" / "file-hashes").string();
}

HashMemo& processHashMemo() {
    // Built at the first call, so the environment is consulted once.
    static HashMemo memo(defaultHashMemoFile());
    return memo;
}

}  // namespace zelvanor
