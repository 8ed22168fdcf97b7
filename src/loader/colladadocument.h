#pragma once

#include <memory>
#include <string>

#include "loader/xmlprescan.h"

class DAE;
class daeElement;
class daeDocument;

namespace zelvanor {

// One COLLADA 1.4 document held by its own DOM instance, loaded the guarded way: the file is read
// once under a size cap, pre-scanned, and the DOM parses that same buffer. References are
// resolved inside the loaded document only; nothing else is ever opened or fetched.
class ColladaDatabase;

class ColladaDocument {
public:
    ColladaDocument();
    ~ColladaDocument();
    ColladaDocument(const ColladaDocument&) = delete;
    ColladaDocument& operator=(const ColladaDocument&) = delete;

    // location is a "file:" URI or a native path. False with a reason when the file is refused
    // or cannot be parsed; the DOM then holds no document.
    bool open(const std::string& location, std::string& reason, const XmlLimits& limits = {});

    DAE& getDae() { return *dae; }
    daeElement* getRoot() const { return root; }
    // The absolute "file:" URI the document was opened under.
    const std::string& getUri() const { return uri; }

    // A URI path as a native path: every %XX escape decoded, other text kept as it is.
    static std::string decodePath(const std::string& uriPath);

    // The element a URI reference names, or null when it names nothing or lies in another
    // document.
    daeElement* resolve(daeElement& container, const std::string& reference) const;

private:
    std::unique_ptr<DAE> dae;
    // Goes before the DOM, which it uses while it lets go of its documents.
    std::unique_ptr<ColladaDatabase> database;
    daeElement* root = nullptr;
    std::string uri;
};

}  // namespace zelvanor
