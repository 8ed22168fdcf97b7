/*
 * Queries the element database behind an opened COLLADA document and checks that its answers come
 * in document order and follow later edits. The fixture opens a small tree of three nodes, and the
 * tests look elements up by type, id, sid and element name. Changes are made through the DOM's own
 * element calls, never through the database, so it has to learn of them by itself. A separate test
 * covers one element name that belongs to two different types.
 */
#include "loader/colladadatabase.h"

#include <dae.h>
#include <dom/domNode.h>

#include <string>
#include <vector>

#include "colladatestfiles.h"
#include "loader/colladadocument.h"

using orvant::test::TempFile;
using zelvanor::ColladaDocument;

namespace {

// B is nested in A and C follows A, so document order is A, B, C. Only C has a sid.
const char* kDocument =
    "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
    "version=\"1.4.1\"><library_visual_scenes><visual_scene id=\"vs\">"
    "<node id=\"a\" name=\"A\"><node id=\"b\" name=\"B\"/></node><node id=\"c\" name=\"C\" "
    "sid=\"s\"/></visual_scene></library_visual_scenes></COLLADA>";

// Turns elements into their name attributes, so a mismatch prints readable names instead of
// addresses.
std::vector<std::string> names(const std::vector<daeElement*>& elements) {
    std::vector<std::string> found;
    for (daeElement* element : elements) found.push_back(element->getAttribute("name"));
    return found;
}

class ColladaDatabaseTest : public ::testing::Test {
protected:
    // Opening happens here and not in the constructor, because a fatal ASSERT needs a function
    // that returns void.
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(document.open(file.getPath(), reason)) << reason;
    }

    daeDatabase& database() { return *document.getDae().getDatabase(); }

    // Declared before the document: members are created in this order and destroyed in reverse, so
    // the file outlasts the document opened from it.
    TempFile file{".dae", kDocument};
    ColladaDocument document;
};

TEST_F(ColladaDatabaseTest, AnswersInDocumentOrder) {
    // Makes sure the queries below reach ColladaDatabase and not another implementation of the
    // DOM's interface.
    EXPECT_NE(dynamic_cast<zelvanor::ColladaDatabase*>(&database()), nullptr);
    std::vector<daeElement*> nodes;
    database().typeLookup(ColladaDOM141::domNode::ID(), nodes);
    EXPECT_EQ(names(nodes), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(database().idLookup("b")), std::vector<std::string>{"B"});
    EXPECT_TRUE(database().idLookup("missing").empty());
    EXPECT_EQ(names(database().sidLookup("s")), std::vector<std::string>{"C"});
    // The null argument leaves the id open, so every element called node counts.
    EXPECT_EQ(database().getElementCount(nullptr, "node"), 3u);
    daeElement* scene = nullptr;
    EXPECT_EQ(database().getElement(&scene, 0, nullptr, "visual_scene"), DAE_OK);
    ASSERT_NE(scene, nullptr);
    // The document has one visual scene, so index 1 is past the end. The pointer still holds the
    // previous result going in, which shows that a failed query resets it to null.
    EXPECT_EQ(database().getElement(&scene, 1, nullptr, "visual_scene"), DAE_ERR_QUERY_NO_MATCH);
    EXPECT_EQ(scene, nullptr);
}

TEST_F(ColladaDatabaseTest, FollowsElementsAddedRemovedAndRenamed) {
    // Asking before the edits gives the database a chance to build its answer, so one it failed to
    // update would show up below.
    EXPECT_EQ(database().getElementCount(nullptr, "node"), 3u);
    daeElement* scene = database().idLookup("vs").at(0);
    daeElement* added = scene->add("node");
    ASSERT_NE(added, nullptr);
    // The id is set after the element has joined the tree, so the database has to notice the
    // attribute change as well as the insertion.
    added->setAttribute("id", "d");
    added->setAttribute("name", "D");
    EXPECT_EQ(names(database().idLookup("d")), std::vector<std::string>{"D"});
    daeElement* first = database().idLookup("a").at(0);
    scene->removeChildElement(first);
    // Only a was removed by name, but b lies inside it and must disappear too.
    EXPECT_TRUE(database().idLookup("b").empty());
    // Three nodes, plus the added one, minus a and b: 3 + 1 - 2 = 2.
    EXPECT_EQ(database().getElementCount(nullptr, "node"), 2u);
}

// The technique of an effect and the technique of an <extra> are elements of two different types.
TEST(ColladaDatabaseTypeName, FindsElementsOfEveryTypeOfThatNameInDocumentOrder) {
    TempFile file{".dae",
                  "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/"
                  "COLLADASchema\" version=\"1.4.1\"><library_effects><effect id=\"fx\">"
                  "<profile_COMMON><technique sid=\"first\"><lambert/></technique>"
                  "</profile_COMMON></effect></library_effects><library_visual_scenes>"
                  "<visual_scene id=\"vs\"><node/><extra><technique profile=\"second\"/></extra>"
                  "</visual_scene></library_visual_scenes></COLLADA>"};
    ColladaDocument document;
    std::string reason;
    ASSERT_TRUE(document.open(file.getPath(), reason)) << reason;
    daeDatabase& database = *document.getDae().getDatabase();
    // A lookup by name has to gather both types; going by a single type would count only one.
    ASSERT_EQ(database.getElementCount(nullptr, "technique"), 2u);
    daeElement* technique = nullptr;
    ASSERT_EQ(database.getElement(&technique, 0, nullptr, "technique"), DAE_OK);
    // The effect comes first in the document, so index 0 must be its technique and index 1 the one
    // inside the extra.
    EXPECT_EQ(technique->getAttribute("sid"), "first");
    ASSERT_EQ(database.getElement(&technique, 1, nullptr, "technique"), DAE_OK);
    EXPECT_EQ(technique->getAttribute("profile"), "second");
    // A name that occurs nowhere in the document gives a count of zero.
    EXPECT_EQ(database.getElementCount(nullptr, "skin"), 0u);
}

}  // namespace
