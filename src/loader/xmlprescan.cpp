/*
 * Reads files under a size cap and scans XML for constructs that must not reach a full parser.
 * prescanXml runs libxml2 as a SAX parser that builds no tree; its callbacks share one ScanState,
 * where they track depth, note the root element and record the first reason for refusal. The size
 * limit takes effect in readFileCapped, while prescanXml takes only the depth from its limits.
 */
#include "loader/xmlprescan.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace zelvanor {

namespace {

struct ScanState {
    xmlParserCtxtPtr context = nullptr;
    int depth = 0;
    int maxDepth = 0;
    std::string reason;
    XmlRoot root;
};

std::string text(const xmlChar* value) {
    return value ? reinterpret_cast<const char*>(value) : "";
}

// The first reason wins, so whatever is reported after the stop cannot replace the real cause.
// Stopping here also spares the scan of the rest of the document.
void refuse(ScanState* state, const std::string& why) {
    if (state->reason.empty()) state->reason = why;
    xmlStopParser(state->context);
}

void onInternalSubset(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuse(static_cast<ScanState*>(user), "document type declarations are not accepted");
}

void onEntityDecl(void* user, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    refuse(static_cast<ScanState*>(user), "entity declarations are not accepted");
}

void onReference(void* user, const xmlChar* name) {
    refuse(static_cast<ScanState*>(user),
           std::string("entity reference &") + reinterpret_cast<const char*>(name) + ";");
}

xmlEntityPtr onGetEntity(void* user, const xmlChar* name) {
    // Predefined entities (&amp; and friends) never reach this callback.
    refuse(static_cast<ScanState*>(user),
           std::string("entity reference &") + reinterpret_cast<const char*>(name) + ";");
    // Null tells libxml2 that the entity is unknown. An error it raises over that is dropped by
    // onError, as the reason is already set.
    return nullptr;
}

void onStartElement(void* user, const xmlChar* name, const xmlChar*, const xmlChar* uri, int,
                    const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
    auto* state = static_cast<ScanState*>(user);
    if (state->depth == 0) {
        state->root.name = text(name);
        state->root.namespaceUri = text(uri);
        // Five pointers per attribute: name, prefix, URI, value start, value end.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + 5 * i;
            // The name is the local part, so the prefix must be null as well, or an attribute like
            // x:version would pass for the root's own version.
            if (text(attribute[0]) == "version" && attribute[1] == nullptr) {
                // The value points into the parser's buffer and has no terminating NUL, so its end
                // pointer is needed. For the second attribute, i = 1, the start and end are
                // entries 8 and 9.
                state->root.version.assign(reinterpret_cast<const char*>(attribute[3]),
                                           reinterpret_cast<const char*>(attribute[4]));
            }
        }
    }
    // The root counts as depth 1. With a limit of 128, the 128th nested element passes and the
    // 129th is refused.
    if (++state->depth > state->maxDepth) {
        refuse(state, "elements nested deeper than " + std::to_string(state->maxDepth));
    }
}

void onEndElement(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    --static_cast<ScanState*>(user)->depth;
}

void onError(void* user, xmlErrorPtr error) {
    auto* state = static_cast<ScanState*>(user);
    // Warnings are let through, but recoverable errors refuse the document just as fatal ones do.
    if (error == nullptr || error->level < XML_ERR_ERROR || !state->reason.empty()) return;
    std::string message = error->message ? error->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    state->reason = "malformed XML at line " + std::to_string(error->line) + ": " + message;
}

xmlSAXHandler makeHandler() {
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    // Without this magic number libxml2 ignores the namespace-aware element callbacks and the
    // structured error callback.
    handler.initialized = XML_SAX2_MAGIC;
    handler.internalSubset = onInternalSubset;
    handler.externalSubset = onInternalSubset;
    handler.entityDecl = onEntityDecl;
    handler.reference = onReference;
    handler.getEntity = onGetEntity;
    handler.getParameterEntity = onGetEntity;
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.serror = onError;
    return handler;
}

struct ContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

bool readFileCapped(const std::string& path, std::size_t maxBytes, std::string& contents,
                    std::string& reason) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        reason = "cannot open " + path;
        return false;
    }
    contents.clear();
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Comparing with the room left avoids an overflowing sum. With a cap of 100000, a first
        // chunk of 65536 leaves 34464; a second of 34464 still fits, and one byte more is refused.
        if (got > maxBytes - contents.size()) {
            reason = "file larger than " + std::to_string(maxBytes) + " bytes";
            contents.clear();
            return false;
        }
        contents.append(chunk, got);
    }
    // fread returns 0 both at the end and on an error, so only this check tells a complete file
    // from a broken read.
    if (std::ferror(file.get())) {
        reason = "cannot read " + path;
        return false;
    }
    return true;
}

bool prescanXml(const std::string& buffer, const XmlLimits& limits, std::string& reason,
                XmlRoot* root) {
    if (std::memchr(buffer.data(), '\0', buffer.size()) != nullptr) {
        // The full parser takes a C string and would silently see only a prefix.
        reason = "NUL byte inside the document";
        return false;
    }
    // xmlParseChunk takes the length as an int, so a larger size would not survive the cast below.
    if (buffer.size() > static_cast<std::size_t>(INT32_MAX)) {
        reason = "document too large to scan";
        return false;
    }
    xmlInitParser();
    // The state and the handler are declared before the context so that they outlive it.
    ScanState state;
    state.maxDepth = limits.maxDepth;
    xmlSAXHandler handler = makeHandler();
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context(
        xmlCreatePushParserCtxt(&handler, &state, nullptr, 0, nullptr));
    if (!context) {
        reason = "cannot create the XML scanner";
        return false;
    }
    // This must be set before parsing starts, because refuse stops the parser through it. The
    // context was created without input, so no callback has run yet.
    state.context = context.get();
    // HUGE lifts libxml2's caps on text size (large float arrays) and on depth; depth is checked
    // here instead, and its entity-amplification guard has nothing to guard once every entity is
    // refused. The size cap bounds the rest.
    xmlCtxtUseOptions(context.get(),
                      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // The final 1 marks this chunk as the end of the document, so elements left open are reported
    // as errors.
    int status = xmlParseChunk(context.get(), buffer.data(), static_cast<int>(buffer.size()), 1);
    // The callbacks' reason comes first because it is more precise than the status, which a
    // deliberate stop can also make non-zero.
    if (!state.reason.empty()) {
        reason = state.reason;
        return false;
    }
    if (status != 0 || !context->wellFormed) {
        reason = "malformed XML";
        return false;
    }
    if (root != nullptr) *root = state.root;
    return true;
}

}  // namespace zelvanor
