#pragma once

#include <cstddef>
#include <string>

namespace zelvanor {

// Limits applied to documents that come from outside before any full parser sees them.
struct XmlLimits {
    std::size_t maxBytes = 512u * 1024u * 1024u;
    // Well below libxml2's own limit and deep enough for any real node hierarchy.
    int maxDepth = 128;
};

// Reads a whole file, refusing files larger than limits.maxBytes (checked while reading, so pipes
// and devices are capped too). Returns false with a reason on failure.
bool readFileCapped(const std::string& path, std::size_t maxBytes, std::string& contents,
                    std::string& reason);

// What the scan saw of the document's root element.
struct XmlRoot {
    std::string name;
    std::string namespaceUri;
    std::string version;
};

// Scans an in-memory XML document with libxml2, network off and entities left unexpanded.
// Refuses malformed documents, any DOCTYPE (and with it every entity declaration), entity
// references, embedded NUL bytes and nesting deeper than limits.maxDepth. Returns false with a
// reason when the document must not be handed to a full parser. root, when given, receives the
// root element's name, namespace and version attribute.
bool prescanXml(const std::string& buffer, const XmlLimits& limits, std::string& reason,
                XmlRoot* root = nullptr);

}  // namespace zelvanor
