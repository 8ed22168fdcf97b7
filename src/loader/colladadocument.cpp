#include "loader/colladadocument.h"

#include <dae.h>
#include <dae/daeDocument.h>
#include <dae/daeErrorHandler.h>

#include <boost/filesystem.hpp>

#include "engine/logger.h"
#include "loader/colladadatabase.h"
#include "mendral/filepath.h"
#include "mendral/percentescape.h"

namespace zelvanor {

namespace {

// Resolves references against documents already loaded and never loads one: the DOM's
// standard resolver opens referenced files and URLs whatever its auto-load flag says.
class LoadedDocumentResolver : public daeURIResolver {
public:
    explicit LoadedDocumentResolver(DAE& dae) : daeURIResolver(dae) {}

    daeElement* resolveElement(const daeURI& reference) override {
        for (int i = 0; i < dae->getDocCount(); ++i) {
            daeDocument* document = dae->getDoc(i);
            const daeURI& documentUri = *document->getDocumentURI();
            if (documentUri.scheme() == reference.scheme() &&
                documentUri.authority() == reference.authority() &&
                documentUri.path() == reference.path()) {
                return dae->getDatabase()->idLookup(reference.id(), document);
            }
        }
        ZV_LOG(LOG_WARN, "COLLADA reference outside the document ignored: %s",
               reference.str().c_str());
        return nullptr;
    }

    daeString getName() override { return "LoadedDocumentResolver"; }
};

// Sends the DOM's own complaints to the engine log instead of standard output.
class LoggingErrorHandler : public daeErrorHandler {
public:
    void handleError(daeString message) override { ZV_LOG(LOG_WARN, "COLLADA DOM: %s", message); }
    void handleWarning(daeString message) override { ZV_LOG(LOG_INFO, "COLLADA DOM: %s", message); }
};

void installResolver(DAE& dae) {
    daeTArray<daeURIResolver*>& resolvers = dae.getURIResolvers().list();
    for (size_t i = 0; i < resolvers.getCount(); ++i) delete resolvers[i];
    resolvers.clear();
    resolvers.append(new LoadedDocumentResolver(dae));
    daeURIResolver::setAutoLoadExternalDocuments(false);
}

// Accepts "file:" URIs and native paths; anything else (http:, ...) yields an empty path. A
// "file://" URI is read the way FilePath writes it: its path may hold spaces, "#", "%" and
// letters outside ASCII unescaped, as the folder names are.
std::string toNativePath(const std::string& location) {
    const std::string fileScheme = "file://";
    if (location.compare(0, fileScheme.size(), fileScheme) == 0) {
        const std::size_t slash = location.find('/', fileScheme.size());
        if (slash == std::string::npos) return "";
        const std::string host = location.substr(fileScheme.size(), slash - fileScheme.size());
        if (!host.empty() && host != "localhost") return "";
        return FilePath(location.substr(slash)).toNativePath();
    }
    std::string scheme, authority, path, query, fragment;
    if (cdom::parseUriRef(location, scheme, authority, path, query, fragment) && !scheme.empty()) {
        if (scheme != "file" || !(authority.empty() || authority == "localhost")) return "";
        return cdom::uriToNativePath(location, cdom::Posix);
    }
    return location;
}

// The DOM escapes only spaces: a "%" or "#" in a folder name would read as an escape or as the
// start of a fragment, and a letter outside ASCII makes the URI unreadable to it.
std::string toFileUri(const std::string& nativePath) {
    static const ByteSet kEscaped = bytesOf("%#") | bytesOutsideAscii();
    return "file://" + cdom::nativePathToUri(percentEscape(nativePath, kEscaped), cdom::Posix);
}

const char* const kCollada15Namespace = "http://www.collada.org/2008/03/COLLADASchema";

// A byte-order mark, or the first "<" followed or preceded by a zero byte.
bool isUtf16(const std::string& contents) {
    if (contents.size() < 2) return false;
    const auto first = static_cast<unsigned char>(contents[0]);
    const auto second = static_cast<unsigned char>(contents[1]);
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF) ||
           (first == '<' && second == 0) || (first == 0 && second == '<');
}

}  // namespace

ColladaDocument::ColladaDocument() : dae(new DAE(nullptr, nullptr, "1.4.1")) {
    static LoggingErrorHandler errorHandler;
    daeErrorHandler::setErrorHandler(&errorHandler);
    installResolver(*dae);
    database = std::make_unique<ColladaDatabase>(*dae);
    dae->setDatabase(database.get());
}

ColladaDocument::~ColladaDocument() = default;

bool ColladaDocument::open(const std::string& location, std::string& reason,
                           const XmlLimits& limits) {
    std::string path = toNativePath(location);
    if (path.empty()) {
        reason = "not a local file: " + location;
        return false;
    }
    std::string contents;
    if (!readFileCapped(path, limits.maxBytes, contents, reason)) return false;
    if (isUtf16(contents)) {
        reason = "UTF-16 text is not read";
        return false;
    }
    XmlRoot scanned;
    if (!prescanXml(contents, limits, reason, &scanned)) return false;
    if (scanned.namespaceUri == kCollada15Namespace || scanned.version.rfind("1.5", 0) == 0) {
        reason = "COLLADA 1.5 documents are not read";
        return false;
    }
    boost::filesystem::path absolute = boost::filesystem::absolute(path);
    uri = toFileUri(absolute.lexically_normal().string());
    root = dae->openFromMemory(uri, contents.c_str());
    if (root == nullptr) {
        reason = "the COLLADA DOM could not build the document";
        return false;
    }
    return true;
}

std::string ColladaDocument::decodePath(const std::string& uriPath) {
    return percentDecode(uriPath, ByteSet().set());
}

daeElement* ColladaDocument::resolve(daeElement& container, const std::string& reference) const {
    if (reference.empty()) return nullptr;
    daeURI resolved(container, reference);
    return resolved.getElement();
}

}  // namespace zelvanor
