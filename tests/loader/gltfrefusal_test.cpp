/*
 * Feeds GltfLoader::loadBytes input that it must turn down and compares the reason it gives. Rows
 * of the first table edit a builder's triangle, or return text of their own, and rows of the
 * second change the bytes of a valid binary container; both tables also check that the scene stays
 * empty. Further tests cut a container at successive lengths, load broken JSON and call uriRefusal
 * directly on names. Each test run builds its own document and scene, so rows can be added or
 * reordered freely.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gltf_builder.h"
#include "loader/gltfdocument.h"
#include "loader/gltfloader.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace {

using orvant::test::LogCapture;
using orvant::test::TempDir;
using orvant::test::gltf::Builder;
using orvant::test::gltf::bytesOf;
using zelvanor::GltfLoader;
using zelvanor::scene::OctreeScene;

struct RefusalCase {
    const char* name;
    // Gets a fresh triangle to edit and returns the text to load. A row may change the model,
    // change the finished text, or ignore the builder as NotAnObject does.
    std::function<std::string(Builder&)> document;
    // Compared as a whole string, so a reworded loader message has to be reworded here too.
    const char* reason;
};

// Names the extension in both lists because glTF wants a required extension listed as used as
// well. The text is made here, so other edits to the model must come before this call.
std::string requiring(Builder& b, const std::string& extension) {
    b.model.extensionsUsed = {extension};
    b.model.extensionsRequired = {extension};
    return b.text();
}

// Puts the URI into the finished text and leaves b.model as it was, so the test can still take the
// triangle's buffer bytes from the model afterwards.
std::string withBuffer(Builder& b, const std::string& uri) {
    return orvant::test::gltf::withBufferUri(b.text(), uri);
}

// The image gets a URI and nothing else, and no texture is pointed at it here. The refusal
// therefore has to come from the URI alone, not from using the image.
std::string withImage(Builder& b, const std::string& uri) {
    tinygltf::Image image;
    image.uri = uri;
    b.model.images.push_back(image);
    return b.text();
}

// The first field becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores, or GoogleTest rejects the suite.
const RefusalCase kRefusals[] = {
    {"Draco", [](Builder& b) { return requiring(b, "KHR_draco_mesh_compression"); },
     "uses Draco compression, which is not read"},
    {"Meshopt", [](Builder& b) { return requiring(b, "EXT_meshopt_compression"); },
     "uses meshopt compression, which is not read"},
    // As compressors write them: without the extension the accessors and views are not valid.
    {"DracoAccessorWithoutView",
     [](Builder& b) {
         // tinygltf uses -1 for an accessor without a buffer view. The expected reason is still
         // the compression, so the extension check has to come before any check of accessors.
         b.model.accessors[0].bufferView = -1;
         return requiring(b, "KHR_draco_mesh_compression");
     },
     "uses Draco compression, which is not read"},
    {"MeshoptViewPastBuffer",
     [](Builder& b) {
         // The same edit without the extension is the ViewPastBuffer row, which expects a
         // different reason. The pair pins the order of the two checks.
         b.model.bufferViews[1].byteLength = 1000;
         return requiring(b, "EXT_meshopt_compression");
     },
     "uses meshopt compression, which is not read"},
    {"UnknownExtension", [](Builder& b) { return requiring(b, "KHR_texture_basisu"); },
     "requires extension KHR_texture_basisu, which is not read"},
    {"Version1",
     [](Builder& b) {
         b.model.asset.version = "1.0";
         return b.text();
     },
     "glTF 1.0 documents are not read"},
    {"AccessorPastView",
     [](Builder& b) {
         // Three elements of three floats take 36 bytes; a fourth would end at byte 48.
         b.model.accessors[0].count = 4;
         return b.text();
     },
     "mesh 0: accessor 0 lies past the end of its buffer view"},
    {"AccessorOffsetAtTheEnd",
     [](Builder& b) {
         // The count stays right and only the start moves: at offset 36 even the first element
         // begins where the 36 bytes of three elements end. A check of the count alone would miss
         // this.
         b.model.accessors[0].byteOffset = 36;
         return b.text();
     },
     "mesh 0: accessor 0 lies past the end of its buffer view"},
    {"ViewPastBuffer",
     [](Builder& b) {
         b.model.bufferViews[1].byteLength = 1000;
         return b.text();
     },
     "mesh 0: buffer view 1 lies past the end of its buffer"},
    {"MissingView",
     [](Builder& b) {
         b.model.accessors[0].bufferView = 9;
         return b.text();
     },
     "mesh 0: accessor 0 names buffer view 9, which does not exist"},
    {"IndexPastVertices",
     [](Builder& b) {
         // With three vertices the highest valid index is 2, so 3 is the first one past the end.
         // The reason names the accessor made here by number, so giving the builder's triangle
         // more accessors would change the expected text.
         b.model.meshes[0].primitives[0].indices = b.indices({0, 1, 3});
         return b.text();
     },
     "mesh 0: accessor 2 names vertex 3 of a primitive with 3 vertices"},
    {"NormalCountDiffers",
     [](Builder& b) {
         // Two normals still fit in their view, so only a comparison with the number of vertices
         // finds this.
         b.model.accessors[1].count = 2;
         return b.text();
     },
     "mesh 0: attribute NORMAL has 2 elements for 3 vertices"},
    {"NodeCycle",
     [](Builder& b) {
         // The triangle already has node 0, so these become nodes 1 and 2. The link back from the
         // first to the second can only be set once the second exists. Each ends up with exactly
         // one parent, so the check for several parents cannot catch the loop.
         int a = b.node("a");
         int c = b.node("c", -1, {a});
         b.model.nodes[a].children = {c};
         return b.text();
     },
     "node 1 is its own ancestor"},
    {"NodeOwnChild",
     [](Builder& b) {
         b.model.nodes[0].children = {0};
         return b.text();
     },
     "node 0 is its own ancestor"},
    {"TwoParents",
     [](Builder& b) {
         // Neither new node forms a cycle; the fault is only that both list node 0 as a child.
         b.node("p", -1, {0});
         b.node("q", -1, {0});
         return b.text();
     },
     "node 0 is the child of more than one node"},
    {"ParentFolder", [](Builder& b) { return withBuffer(b, "../tri.bin"); },
     "URI ../tri.bin lies outside the document's folder"},
    {"EscapedParentFolder", [](Builder& b) { return withBuffer(b, "sub/%2E%2E/%2e%2e/tri.bin"); },
     "URI sub/../../tri.bin lies outside the document's folder"},
    {"AbsolutePath", [](Builder& b) { return withBuffer(b, "/etc/passwd"); },
     "URI /etc/passwd lies outside the document's folder"},
    {"FileUri", [](Builder& b) { return withBuffer(b, "file:///etc/passwd"); },
     "URI file:///etc/passwd lies outside the document's folder"},
    {"Network", [](Builder& b) { return withBuffer(b, "http://example.com/tri.bin"); },
     "URI http://example.com/tri.bin is on the network, which is not fetched"},
    {"ImageOutside", [](Builder& b) { return withImage(b, "../../secret.png"); },
     "URI ../../secret.png lies outside the document's folder"},
    {"ImageOnNetwork", [](Builder& b) { return withImage(b, "https://example.com/a.png"); },
     "URI https://example.com/a.png is on the network, which is not fetched"},
    {"NotAnObject", [](Builder&) { return std::string("[1, 2, 3]"); },
     "not a valid glTF document: Root element is not a JSON object"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RefusalCase. Without it a failing row is printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class GltfRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GltfRefusalTest, IsRefusedWithItsReasonAndLeavesTheSceneAlone) {
    // Must exist before the load, or the refusal line would be logged unseen.
    LogCapture log;
    Builder b = Builder::triangle();
    // The callback edits b in place, so it has to run before the buffer bytes are taken from
    // b.model below.
    const std::string document = GetParam().document(b);
    TempDir dir;
    // A file the refused URIs would reach, were they followed.
    dir.write("inner/tri.bin", orvant::test::gltf::bufferBytes(b.model));
    OctreeScene scene;
    std::string reason;
    // The document's folder is given as inner/sub, one level below the file written above, so that
    // ../tri.bin names that file.
    EXPECT_FALSE(GltfLoader::loadBytes(&scene, bytesOf(document), dir.get() + "/inner/sub",
                                       "doc.gltf", &reason));
    EXPECT_EQ(GetParam().reason, reason);
    // The log has to carry the same reason as the out parameter, after the document's name.
    EXPECT_TRUE(log.has("ERROR", "doc.gltf refused: " + reason));
    EXPECT_TRUE(scene.getAllObjects()->empty());
    EXPECT_EQ(0, scene.getNumMaterials());
}

INSTANTIATE_TEST_SUITE_P(Documents, GltfRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GltfRefusalTest, BinaryContainerOfVersionOneIsGltf1) {
    // Twenty bytes: the magic, version word 1, a declared length of 20 and two zero words. The
    // length agrees with the data and there is no JSON to state a version, so the answer can only
    // come from the version word.
    std::vector<unsigned char> bytes = {'g', 'l', 'T', 'F', 1, 0, 0, 0, 20, 0,
                                        0,   0,   0,   0,   0, 0, 0, 0, 0,  0};
    OctreeScene scene;
    std::string reason;
    EXPECT_FALSE(GltfLoader::loadBytes(&scene, bytes, "/nowhere", "old.glb", &reason));
    EXPECT_EQ("glTF 1.0 documents are not read", reason);
}

// A binary container with one of its header words changed.
struct ContainerCase {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> change;
    // A function rather than a text because one message quotes sizes that are known only after the
    // change.
    std::function<std::string(const std::vector<unsigned char>&)> reason;
};

// Copying with memcpy keeps the read valid at offsets that are not aligned. Nothing checks the
// range: four bytes must exist from the offset on.
std::uint32_t wordAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void setWord(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Where the BIN chunk's header starts: after the file header, the JSON chunk's header and JSON.
std::size_t binChunkAt(const std::vector<unsigned char>& bytes) {
    // 12 bytes of file header and 8 of chunk header come before the JSON, and the word at 12 is
    // the JSON's length. With 600 bytes of JSON the BIN chunk starts at 620. Call it before
    // changing that word.
    return 20 + wordAt(bytes, 12);
}

// The lambda keeps the pointer, not a copy of the text, so pass string literals.
std::function<std::string(const std::vector<unsigned char>&)> says(const char* reason) {
    return [reason](const std::vector<unsigned char>&) { return std::string(reason); };
}

// Offsets used below: 8 is the declared total length, 12 the JSON chunk's length, 16 its type, and
// 4 bytes into the BIN chunk's header is that chunk's type.
const ContainerCase kContainers[] = {
    {"BinChunkOverrunsByItsHeader",
     [](auto& bytes) { bytes = orvant::test::gltf::overrunningContainer(); },
     says("the binary container's BIN chunk runs past its end")},
    {"BinChunkHeaderCut",
     [](auto& bytes) {
         // Leaves 4 of the 8 bytes of the BIN chunk's header. The total length is then set to the
         // new size, since otherwise the mismatch between declared and real length could be
         // reported instead.
         bytes.resize(binChunkAt(bytes) + 4);
         setWord(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
     },
     says("the binary container's BIN chunk runs past its end")},
    {"JsonChunkPastTheEnd", [](auto& bytes) { setWord(bytes, 12, 1u << 20); },
     says("the binary container's JSON chunk runs past its end")},
    {"FirstChunkNotJson", [](auto& bytes) { setWord(bytes, 16, 0x004E4942); },
     says("the binary container does not start with a JSON chunk")},
    {"SecondChunkNotBin", [](auto& bytes) { setWord(bytes, binChunkAt(bytes) + 4, 0x12345678); },
     says("the binary container's second chunk is not a BIN chunk")},
    {"DeclaredLongerThanTheFile", [](auto& bytes) { setWord(bytes, 8, wordAt(bytes, 8) + 4); },
     [](const auto& bytes) {
         // The container's own length word equals its size, so adding 4 to it makes the declared
         // number the size plus 4.
         return "the binary container declares " + std::to_string(bytes.size() + 4) +
                " bytes but the file holds " + std::to_string(bytes.size());
     }},
    {"DeclaredShorterThanAChunk", [](auto& bytes) { setWord(bytes, 8, 16); },
     says("the binary container is cut short in its header")},
};

void PrintTo(const ContainerCase& c, std::ostream* out) {
    *out << c.name;
}

class GltfContainerTest : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(GltfContainerTest, IsRefusedBeforeItsChunksAreRead) {
    std::vector<unsigned char> bytes = bytesOf(Builder::triangle().binary());
    GetParam().change(bytes);
    OctreeScene scene;
    std::string reason;
    EXPECT_FALSE(GltfLoader::loadBytes(&scene, bytes, "/nowhere", "box.glb", &reason));
    // The reason is worked out from the bytes after the change, the same ones the loader was
    // given.
    EXPECT_EQ(GetParam().reason(bytes), reason);
    EXPECT_TRUE(scene.getAllObjects()->empty());
}

INSTANTIATE_TEST_SUITE_P(Containers, GltfContainerTest, ::testing::ValuesIn(kContainers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GltfRefusalTest, BinaryCutAtEveryLengthIsRefusedOrRead) {
    Builder b = Builder::triangle();
    const std::vector<unsigned char> whole = bytesOf(b.binary());
    // The bound is inclusive, so the last round loads the whole container.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        OctreeScene scene;
        std::string reason;
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + length);
        const bool read = GltfLoader::loadBytes(&scene, cut, "/nowhere", "cut.glb", &reason);
        // Which lengths can be read is left open; what is fixed is that success goes with an empty
        // reason and one object, and refusal with a reason and no object. Scene and reason are new
        // in each round so that nothing carries over.
        EXPECT_EQ(read, reason.empty()) << length;
        EXPECT_EQ(read ? 1u : 0u, scene.getAllObjects()->size()) << length;
    }
}

struct UriCase {
    const char* uri;
    const char* refusal;
};

TEST(GltfUriTest, OnlyNamesInsideTheFolderMayBeOpened) {
    // An empty refusal means the name may be opened. The rows show that dots inside a name are no
    // parent step, that backslashes separate folders like slashes, that the case of a scheme does
    // not matter, and that two leading slashes count as the network but two backslashes as outside
    // the folder.
    const UriCase cases[] = {
        {"tri.bin", ""},
        {"textures/a b.png", ""},
        {"./tri.bin", ""},
        {"a..b.bin", ""},
        {"..", "URI .. lies outside the document's folder"},
        {"a/../../b", "URI a/../../b lies outside the document's folder"},
        {"a\\..\\..\\b", "URI a\\..\\..\\b lies outside the document's folder"},
        {"C:\\town\\b.bin", "URI C:\\town\\b.bin lies outside the document's folder"},
        {"\\\\server\\b.bin", "URI \\\\server\\b.bin lies outside the document's folder"},
        {"//server/b.bin", "URI //server/b.bin is on the network, which is not fetched"},
        {"FTP://host/b.bin", "URI FTP://host/b.bin is on the network, which is not fetched"},
        {"FILE:///b.bin", "URI FILE:///b.bin lies outside the document's folder"},
    };
    for (const UriCase& c : cases) EXPECT_EQ(c.refusal, zelvanor::gltf::uriRefusal(c.uri)) << c.uri;
}

TEST(GltfRefusalTest, BrokenJsonSaysWhy) {
    OctreeScene scene;
    std::string reason;
    EXPECT_FALSE(
        GltfLoader::loadBytes(&scene, bytesOf("{\"asset\": "), "/nowhere", "doc.gltf", &reason));
    // Position 0 means the reason starts with this text. What follows is the JSON parser's own
    // wording and is not pinned.
    EXPECT_EQ(0u, reason.find("not a valid glTF document: ")) << reason;
}

}  // namespace
