/*
 * Tests the two stages of reading a COLLADA file: a scan of the raw XML text against limits, and
 * the opening of a document with its references. The scan tests pass text directly to prescanXml
 * and check both the verdict and part of the reason. The document tests write temporary files and
 * check accepted locations, the size cap and failed opens. The last one uses a listening socket to
 * show that a reference to another document causes no file load and no connection.
 */
#include "loader/colladadocument.h"

#include <arpa/inet.h>
#include <dae.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "colladatestfiles.h"
#include "loader/xmlprescan.h"

using orvant::test::TempFile;
using zelvanor::ColladaDocument;
using zelvanor::prescanXml;
using zelvanor::XmlLimits;

namespace {

const char* kHeader = "<?xml version=\"1.0\"?>\n";
const char* kCollada =
    "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">";

// Wraps the body in a valid root, so a refusal has to come from the body.
std::string document(const std::string& body) {
    return std::string(kHeader) + kCollada + body + "</COLLADA>";
}

// Builds entities that each repeat the one before ten times. lol1 stands for 10 copies, lol2 for
// 100 and lol9 for 10^9, which at three letters each would expand to about 3 GB from a very short
// text.
std::string laughs(const std::string& use) {
    std::string doctype = "<!DOCTYPE COLLADA [\n<!ENTITY lol \"lol\">\n";
    std::string previous = "lol";
    for (int level = 1; level <= 9; ++level) {
        std::string name = "lol" + std::to_string(level);
        doctype += "<!ENTITY " + name + " \"";
        for (int i = 0; i < 10; ++i) doctype += "&" + previous + ";";
        doctype += "\">\n";
        previous = name;
    }
    doctype += "]>\n";
    return std::string(kHeader) + doctype + kCollada + use + "</COLLADA>";
}

// The root counts as a level as well, so the deepest element lies at depth + 1.
std::string nested(int depth) {
    std::string text = std::string(kHeader) + kCollada;
    for (int i = 0; i < depth; ++i) text += "<extra>";
    for (int i = 0; i < depth; ++i) text += "</extra>";
    return text + "</COLLADA>";
}

struct RefusedCase {
    const char* name;
    std::string text;
    // A piece of the expected message, which ties each case to the rule that should refuse it.
    const char* reasonPart;
};

class XmlPrescanRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(XmlPrescanRefusalTest, RefusesWithReason) {
    std::string reason;
    EXPECT_FALSE(prescanXml(GetParam().text, XmlLimits(), reason));
    EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << reason;
}

// The cases with a DOCTYPE are all refused for the document type itself, whatever their entities
// say. UndeclaredEntity has none and so reaches the entity rule. The NUL byte is built with a
// count and a character because a string literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Hostile, XmlPrescanRefusalTest,
    ::testing::Values(
        RefusedCase{"LaughsInContent", laughs("<asset><title>&lol9;</title></asset>"),
                    "document type"},
        RefusedCase{"LaughsInAttribute", laughs("<asset><contributor id=\"&lol9;\"/></asset>"),
                    "document type"},
        RefusedCase{"ExternalEntity",
                    std::string(kHeader) +
                        "<!DOCTYPE COLLADA [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
                        kCollada + "<asset><title>&x;</title></asset></COLLADA>",
                    "document type"},
        RefusedCase{"ExternalDtd",
                    std::string(kHeader) +
                        "<!DOCTYPE COLLADA SYSTEM \"http://127.0.0.1:9/c.dtd\">" + kCollada +
                        "</COLLADA>",
                    "document type"},
        RefusedCase{"UndeclaredEntity", document("<asset><title>&x;</title></asset>"), "entity"},
        RefusedCase{"HundredThousandNested", nested(100000), "nested deeper"},
        RefusedCase{"NulByte", document("<asset/>") + std::string(1, '\0') + "<x/>", "NUL"},
        RefusedCase{"Malformed", document("<asset>"), "malformed"}),
    [](const auto& info) { return info.param.name; });

// XML defines &amp; and &lt; without any declaration, and the two numeric references are the
// letters A and B. None of them needs a document type, so the entity rule must let them through.
TEST(XmlPrescanTest, AcceptsPredefinedAndCharacterReferences) {
    std::string reason;
    EXPECT_TRUE(prescanXml(document("<asset><title>a &amp; b &lt; &#65;&#x42;</title></asset>"),
                           XmlLimits(), reason))
        << reason;
}

TEST(XmlPrescanTest, AcceptsFloatArraysBeyondLibxmlsDefaultTextCap) {
    // 3,000,000 repeats of five characters make 15,000,000 bytes, above the 10,000,000 libxml2
    // allows in one text node by default. Large meshes do reach such sizes, so the scan must
    // accept them.
    std::string values;
    for (int i = 0; i < 3000000; ++i) values += "0.25 ";  // 15 MB in one text node
    std::string reason;
    EXPECT_TRUE(prescanXml(document("<library_geometries><geometry><mesh><source id=\"s\">"
                                    "<float_array id=\"a\">" +
                                    values +
                                    "</float_array></source></mesh></geometry>"
                                    "</library_geometries>"),
                           XmlLimits(), reason))
        << reason;
}

TEST(XmlPrescanTest, DepthLimitIsInclusive) {
    XmlLimits limits;
    limits.maxDepth = 8;
    std::string reason;
    EXPECT_TRUE(prescanXml(nested(7), limits, reason)) << reason;  // 7 + the root = 8
    // Eight nested elements and the root make 9, one above the limit.
    EXPECT_FALSE(prescanXml(nested(8), limits, reason));
}

TEST(ColladaDocumentTest, OpensAPlainDocumentByUriAndByPath) {
    TempFile file(".dae", document("<asset/>"));
    // Both spellings must end up as the same file URI. Each round opens a new document, so nothing
    // carries over from the first.
    for (const std::string& location : {file.getPath(), "file://" + file.getPath()}) {
        ColladaDocument doc;
        std::string reason;
        ASSERT_TRUE(doc.open(location, reason)) << reason;
        EXPECT_NE(doc.getRoot(), nullptr);
        EXPECT_EQ(doc.getUri(), "file://" + file.getPath());
    }
}

TEST(ColladaDocumentTest, RefusesFilesOverTheSizeCap) {
    TempFile file(".dae", document("<asset/>"));
    XmlLimits limits;
    // The XML declaration alone is 22 bytes with its line break, so the file is certain to exceed
    // this cap.
    limits.maxBytes = 16;
    ColladaDocument doc;
    std::string reason;
    EXPECT_FALSE(doc.open(file.getPath(), reason, limits));
    EXPECT_NE(reason.find("larger than 16"), std::string::npos) << reason;
}

TEST(ColladaDocumentTest, RefusesMissingFilesAndRemoteLocations) {
    ColladaDocument doc;
    std::string reason;
    EXPECT_FALSE(doc.open("/nonexistent/folder/none.dae", reason));
    EXPECT_FALSE(doc.open("http://127.0.0.1:9/none.dae", reason));
    // After failed opens there is no root, so callers can test for null.
    EXPECT_EQ(doc.getRoot(), nullptr);
}

// A listening socket that tells whether anybody tried to connect.
class Listener {
public:
    Listener() {
        // Non-blocking, and bound to the loopback address with port 0, which lets the system pick
        // a free port. Test runs side by side therefore don't compete for a fixed one.
        fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 4);
        socklen_t length = sizeof address;
        // The chosen port is known only after bind, so it is read back here and converted from
        // network byte order.
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    // A listening socket becomes readable once a connection waits to be accepted, so no accept
    // call is needed. The wait of up to 50 ms leaves time for an attempt that is still arriving.
    bool contacted() const {
        pollfd entry{fd, POLLIN, 0};
        return poll(&entry, 1, 50) > 0;
    }
    int port = 0;

private:
    int fd = -1;
};

TEST(ColladaDocumentTest, ReferencesToOtherDocumentsResolveToNothing) {
    Listener listener;
    // This file exists and really contains the geometry \"g\", so a null result below can't be
    // blamed on a missing target.
    TempFile other(".dae", document("<library_geometries><geometry id=\"g\"/>"
                                    "</library_geometries>"));
    // Three references in a fixed order: another local file, an HTTP address at the listener's
    // port, and a geometry of the document itself. The last one shows that resolving works at all.
    std::string body =
        "<library_geometries><geometry id=\"own\"/></library_geometries>"
        "<library_visual_scenes><visual_scene id=\"s\"><node>"
        "<instance_geometry url=\"file://" +
        other.getPath() +
        "#g\"/>"
        "<instance_geometry url=\"http://127.0.0.1:" +
        std::to_string(listener.port) +
        "/x.dae#g\"/>"
        "<instance_geometry url=\"#own\"/>"
        "</node></visual_scene></library_visual_scenes>";
    TempFile file(".dae", document(body));
    ColladaDocument doc;
    std::string reason;
    ASSERT_TRUE(doc.open(file.getPath(), reason)) << reason;
    daeElement* node = doc.getRoot()->getDescendant("node");
    ASSERT_NE(node, nullptr);
    daeTArray<daeSmartRef<daeElement>> instances = node->getChildren();
    // Guards the three index accesses that follow.
    ASSERT_EQ(instances.getCount(), 3u);
    EXPECT_EQ(doc.resolve(*instances[0], instances[0]->getAttribute("url")), nullptr);
    EXPECT_EQ(doc.resolve(*instances[1], instances[1]->getAttribute("url")), nullptr);
    EXPECT_NE(doc.resolve(*instances[2], instances[2]->getAttribute("url")), nullptr);
    // Still only the opened document: the other file was not loaded as a side effect of opening or
    // resolving.
    EXPECT_EQ(doc.getDae().getDocCount(), 1);
    // Asked last, so that connections made while opening or resolving would both be seen.
    EXPECT_FALSE(listener.contacted());
}

}  // namespace
