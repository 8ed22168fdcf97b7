#include "loader/colladadocument.h"

#include <dae.h>
#include <dae/daeDocument.h>
#include <dae/daeErrorHandler.h>

#include <boost/filesystem.hpp>

#include "engine/logger.h"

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

// Accepts "file:" URIs and native paths; anything else (http:, ...) yields an empty path.
std::string toNativePath(const std::string& location) {
    std::string scheme, authority, path, query, fragment;
    if (cdom::parseUriRef(location, scheme, authority, path, query, fragment) && !scheme.empty()) {
        if (scheme != "file" || !(authority.empty() || authority == "localhost")) return "";
        return cdom::uriToNativePath(location, cdom::Posix);
    }
    return location;
}

}  // namespace

ColladaDocument::ColladaDocument() : dae(new DAE(nullptr, nullptr, "1.4.1")) {
    static LoggingErrorHandler errorHandler;
    daeErrorHandler::setErrorHandler(&errorHandler);
    installResolver(*dae);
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
    if (!prescanXml(contents, limits, reason)) return false;
    boost::filesystem::path absolute = boost::filesystem::absolute(path);
    uri = cdom::nativePathToUri(absolute.lexically_normal().string(), cdom::Posix);
    uri = "file://" + uri;
    root = dae->openFromMemory(uri, contents.c_str());
    if (root == nullptr) {
        reason = "the COLLADA DOM could not build the document";
        return false;
    }
    return true;
}

daeElement* ColladaDocument::resolve(daeElement& container, const std::string& reference) const {
    if (reference.empty()) return nullptr;
    daeURI resolved(container, reference);
    return resolved.getElement();
}

}  // namespace zelvanor
