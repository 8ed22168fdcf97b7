/*
 * Composes COLLADA 1.4.1 text from nested string pieces and opens it through the engine. Sources
 * feed a vertices block and triangle inputs, these go into a mesh, geometry and library, and
 * document() wraps the result in the XML header and root element. Ids must be matched by hand,
 * since a reference is written as "#" plus the id and the builders do not check that it resolves.
 * Loaded then writes the text to a temporary file, opens it, binds the integration classes and
 * creates their objects, so a test can ask for the converted mesh.
 */
#pragma once

#include <dae.h>

#include <sstream>
#include <string>
#include <vector>

#include "colladatestfiles.h"
#include "intLibrary.h"
#include "intMesh.h"
#include "intRegistration.h"
#include "loader/colladadocument.h"

// Builders for the small COLLADA documents the loader tests write.
namespace orvant::test::dae {

inline std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           body + "</COLLADA>\n";
}

inline std::string join(const std::vector<float>& values) {
    std::ostringstream text;
    for (std::size_t i = 0; i < values.size(); ++i) text << (i ? " " : "") << values[i];
    return text.str();
}

// A float source; stride 0 writes no accessor at all.
inline std::string source(const std::string& id, const std::vector<float>& values, int stride) {
    std::string text = "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" +
                       std::to_string(values.size()) + "\">" + join(values) + "</float_array>";
    // The array's count is in floats, the accessor's in elements: 12 values with stride 3 give 12
    // and 4. The division drops a remainder, and the test keeps a stride of 0 away from it.
    if (stride > 0) {
        text += "<technique_common><accessor source=\"#" + id + "-array\" count=\"" +
                std::to_string(values.size() / stride) + "\" stride=\"" + std::to_string(stride) +
                "\"/></technique_common>";
    }
    return text + "</source>\n";
}

inline std::string input(const std::string& semantic, const std::string& sourceId, int offset) {
    return "<input semantic=\"" + semantic + "\" source=\"#" + sourceId + "\" offset=\"" +
           std::to_string(offset) + "\"/>";
}

inline std::string vertices(const std::string& id, const std::vector<std::string>& semantics,
                            const std::vector<std::string>& sourceIds) {
    std::string text = "<vertices id=\"" + id + "\">";
    // Pairs semantics[i] with sourceIds[i], so sourceIds must be at least as long as semantics.
    for (std::size_t i = 0; i < semantics.size(); ++i) {
        text += "<input semantic=\"" + semantics[i] + "\" source=\"#" + sourceIds[i] + "\"/>";
    }
    return text + "</vertices>\n";
}

inline std::string triangles(const std::string& material, int count, const std::string& inputs,
                             const std::string& indices) {
    return "<triangles material=\"" + material + "\" count=\"" + std::to_string(count) + "\">" +
           inputs + "<p>" + indices + "</p></triangles>\n";
}

inline std::string geometry(const std::string& id, const std::string& name,
                            const std::string& meshBody) {
    return "<geometry id=\"" + id + "\" name=\"" + name + "\"><mesh>" + meshBody +
           "</mesh></geometry>\n";
}

inline std::string library(const std::string& name, const std::string& content) {
    return "<library_" + name + ">" + content + "</library_" + name + ">\n";
}

// A unit quad in the z = 0 plane, de-indexed, with every attribute.
inline std::string quadMesh(const std::string& material) {
    // Each input has offset 0, so a single index per corner selects position, normal, texture
    // coordinate, tangent and binormal together; the six indices make the two triangles.
    return source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
           source("nrm", {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 3) +
           source("uv", {0, 0, 1, 0, 1, 1, 0, 1}, 2) +
           source("tan", {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, 3) +
           source("bin", {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, 3) +
           vertices("vtx", {"POSITION", "NORMAL"}, {"pos", "nrm"}) +
           triangles(material, 2,
                     input("VERTEX", "vtx", 0) + input("TEXCOORD", "uv", 0) +
                         input("TANGENT", "tan", 0) + input("BINORMAL", "bin", 0),
                     "0 1 2 0 2 3");
}

// A document opened with the engine's integration classes registered and their objects made.
class Loaded {
public:
    explicit Loaded(const std::string& text) : file(".dae", text), library(doc) {
        std::string reason;
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function in a way a
        // constructor does not allow.
        EXPECT_TRUE(doc.open(file.getPath(), reason)) << reason;
        zelvanor::registerIntegrationClasses(library);
        std::string unknown;
        EXPECT_TRUE(library.bindTypes(unknown)) << unknown;
        library.createObjects();
    }

    daeElement* find(const char* name) { return doc.getRoot()->getDescendant(name); }

    zelvanor::geometry::Mesh* mesh() {
        auto* object = library.get<zelvanor::intMesh>(find("mesh"), zelvanor::intLevel::converted);
        return object ? object->getMesh() : nullptr;
    }

    // Declaration order matters: members are built from top to bottom, so doc is constructed
    // before library takes it, and destruction runs the other way, library first.
    TempFile file;
    zelvanor::ColladaDocument doc;
    zelvanor::intLibrary library;
};

}  // namespace orvant::test::dae
