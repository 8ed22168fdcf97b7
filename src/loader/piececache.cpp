/*
 * Loads a scene file with its large objects cut into pieces, reading the pieces from a cache when
 * one matches. loadInPieces checks the cache's header first and then reads its payload; if either
 * step fails, it loads the source, cuts what that load added and may write a new cache. The list
 * of objects taken just before the load tells this file's objects from earlier ones in both the
 * cut and the write. The source's key is passed along so that a hash made for the check can serve
 * the write too.
 */
#include "loader/piececache.h"

#include <unistd.h>

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "engine/atomicfile.h"
#include "engine/filekey.h"
#include "engine/hashingfileoutput.h"
#include "engine/logger.h"
#include "engine/mappedfile.h"
#include "loader/cboloader.h"
#include "loader/piececachefile.h"
#include "scene/octreescene.h"

namespace zelvanor {
namespace {

using ObjectList = scene::IScene::ObjectList;

// Compares object pointers against a set made from before, so the cost grows with the scene's size
// and not with its square. The result keeps the scene's own order.
ObjectList addedSince(scene::OctreeScene& scene, const ObjectList& before) {
    const std::unordered_set<scene::ISceneObject*> known(before.begin(), before.end());
    ObjectList added;
    for (scene::ISceneObject* object : *scene.getAllObjects()) {
        if (!known.count(object)) added.push_back(object);
    }
    return added;
}

bool readCacheHeader(const std::string& cachePath, piececache::Header& header,
                     std::string& reason) {
    MappedFile mapped;
    // A cache that cannot be opened leaves reason empty. loadInPieces then logs no rejection and
    // has no stale cache to remove.
    if (!mapped.open(cachePath)) return false;
    return piececache::readHeader(mapped.data(), mapped.size(), header, reason);
}

// The source is hashed only once a cache is there to be checked against it; the payload is
// checked against its hash as it is read.
bool cacheMatches(const std::string& source, const PieceRule& rule, piececache::Header& header,
                  FileKey& key, bool& keyKnown, std::string& reason) {
    if (!readCacheHeader(piececache::pathFor(source), header, reason)) return false;
    // The key is taken before the piece size is compared, so that a cache rejected for its size
    // still leaves the key ready for writing the new one.
    keyKnown = fileKeyOf(source, key);
    if (header.pieceTriangles != static_cast<std::uint32_t>(rule.maxTriangles)) {
        reason = "cache cut to another piece size";
    } else if (!keyKnown || header.source != key) {
        reason = "cache made from another version of its file";
    } else {
        return true;
    }
    return false;
}

// The payload goes in after a placeholder header, which is replaced once its hash is known.
bool writeCacheBody(int fd, scene::OctreeScene& scene, const ObjectList& objects,
                    const std::string& source, piececache::Header& header, std::string& reason) {
    const std::string placeholder = piececache::headerBytes(header);
    if (!writeAllBytes(fd, placeholder.data(), placeholder.size())) {
        reason = withErrnoText("cannot write");
        return false;
    }
    // The placeholder has moved the descriptor past the header, so the payload begins at
    // kHeaderSize, where loadInPieces tells the loader to start.
    HashingFileOutput payload(fd);
    if (!CboLoader::write(&scene, objects, payload, source, reason,
                          CboLoader::ListLayout::aligned)) {
        return false;
    }
    header.payloadHash = payload.hash();
    if (!payload) {
        reason = withErrnoText("cannot write");
        return false;
    }
    const std::string bytes = piececache::headerBytes(header);
    // pwrite goes to offset 0 wherever the payload ended. The header's length does not depend on
    // its values, so it covers exactly the placeholder, and a short write counts as a failure.
    if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        reason = withErrnoText("cannot write");
        return false;
    }
    return true;
}

bool writeCache(scene::OctreeScene& scene, const ObjectList& objects, const std::string& source,
                const FileKey& key, const PieceRule& rule, std::string& reason) {
    piececache::Header header;
    header.pieceTriangles = static_cast<std::uint32_t>(rule.maxTriangles);
    header.source = key;
    return replaceFileAtomically(
        piececache::pathFor(source),
        [&](int fd, const std::string&, std::string& why) {
            return writeCacheBody(fd, scene, objects, source, header, why);
        },
        reason);
}

// Only this file's objects are cut: those of earlier files are as their own load left them.
std::size_t cutAdded(scene::OctreeScene& scene, const ObjectList& before, const PieceRule& rule) {
    const ObjectList added = addedSince(scene, before);
    const std::unordered_set<scene::ISceneObject*> fromFile(added.begin(), added.end());
    // The callback answers true for objects that must stay whole: those from earlier files and
    // those that keepWhole, when set, picks out.
    return scene.splitLargeObjects(rule.maxTriangles, [&](scene::ISceneObject& object) {
        return !fromFile.count(&object) || (rule.keepWhole && rule.keepWhole(object));
    });
}

void keepForNextStart(scene::OctreeScene& scene, const ObjectList& before, const std::string& path,
                      const PieceRule& rule, FileKey& key, bool keyKnown,
                      PieceCacheFigures& figures) {
    std::string reason;
    // The source is hashed here only when the cache check did not already do it. The added objects
    // are listed afresh because the cut has changed the scene since the load.
    if ((keyKnown || fileKeyOf(path, key)) &&
        writeCache(scene, addedSince(scene, before), path, key, rule, reason)) {
        ++figures.filesWritten;
        return;
    }
    ++figures.filesNotWritten;
    ZV_LOG(LOG_INFO, "Pieces of %s not kept for the next start: %s", path.c_str(), reason.c_str());
}

}  // namespace

LoadResult loadInPieces(scene::OctreeScene& scene, const std::string& path, const PieceRule& rule,
                        bool caching, PieceCacheFigures& figures) {
    FileKey key;
    bool keyKnown = false;
    std::string rejection;
    piececache::Header header;
    if (caching && cacheMatches(path, rule, header, key, keyKnown, rejection)) {
        const LoadResult cached =
            CboLoader::loadAt(&scene, piececache::pathFor(path), piececache::kHeaderSize, path,
                              CboLoader::ListLayout::aligned, header.payloadHash);
        if (cached) {
            ++figures.filesRead;
            return cached;
        }
        // A matching header does not vouch for the payload, which can still fail its hash or its
        // parsing. The file is then loaded from source as if the cache had not matched.
        rejection = "cache " + cached.explanation();
    }
    if (!rejection.empty()) {
        ZV_LOG(LOG_INFO, "Pieces of %s cut again: %s", path.c_str(), rejection.c_str());
    }
    // This must be a copy taken before the load, since the scene's own list changes as objects are
    // added and cut.
    const ObjectList before = *scene.getAllObjects();
    LoadResult result = CboLoader::load(&scene, path);
    if (!result) return result;
    const std::size_t pieces = cutAdded(scene, before, rule);
    if (!caching) return result;
    // A file with nothing cut gets no cache. With caching on, it is read from source at each start
    // without counting as written or not written.
    if (pieces > 0) {
        keepForNextStart(scene, before, path, rule, key, keyKnown, figures);
    } else if (!rejection.empty()) {
        // Nothing to cut any more: a stale cache would only be checked again at every start.
        std::remove(piececache::pathFor(path).c_str());
    }
    return result;
}

}  // namespace zelvanor
