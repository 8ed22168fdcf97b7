/*
 * Compares childrenOf with the COLLADA DOM's own getChildren on each element of a parsed document.
 * The document is opened through ColladaDocument, its tree is flattened into a list, and both
 * functions are then asked about every entry. The DOM's answer is the reference, so no expected
 * list is written out by hand.
 */
#include "loader/colladachildren.h"

#include <dae.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladatestfiles.h"
#include "loader/colladadocument.h"

using orvant::test::TempFile;

namespace {

// Libraries and a visual scene with an asset before their items and extras after them.
const char* kDocument =
    "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
    "version=\"1.4.1\"><asset><up_axis>Y_UP</up_axis></asset>"
    "<library_effects><asset/><effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert/>"
    "</technique></profile_COMMON></effect><extra><technique profile=\"x\"/></extra>"
    "</library_effects><library_materials><material id=\"m\"><instance_effect url=\"#fx\"/>"
    "</material><material id=\"m2\"><instance_effect url=\"#fx\"/></material></library_materials>"
    "<library_geometries><asset/><geometry id=\"g\"><mesh><source id=\"p\"><float_array "
    "id=\"pa\" count=\"3\">0 0 0</float_array></source><vertices id=\"v\"><input "
    "semantic=\"POSITION\" source=\"#p\"/></vertices></mesh></geometry><geometry id=\"h\"/>"
    "<extra/><extra/></library_geometries><library_nodes><node id=\"n\"/></library_nodes>"
    "<library_visual_scenes><visual_scene id=\"vs\"><asset/><node id=\"a\"><translate>1 2 3"
    "</translate><node id=\"b\"/></node><node id=\"c\"/><extra/></visual_scene>"
    "</library_visual_scenes><scene><instance_visual_scene url=\"#vs\"/></scene></COLLADA>";

// Every element of the tree, parents before their children, as the DOM lists them.
void walk(daeElement& element, std::vector<daeElement*>& elements) {
    // The element goes in before the recursion, which puts parents ahead of their children.
    elements.push_back(&element);
    // The array holds smart references, which keep the children alive while the recursion runs;
    // the collected pointers are plain and rely on the open document.
    daeTArray<daeSmartRef<daeElement>> children = element.getChildren();
    for (std::size_t i = 0; i < children.getCount(); ++i) walk(*children[i], elements);
}

TEST(ColladaChildren, ListsEveryElementsChildrenAsTheDomDoes) {
    TempFile file{".dae", kDocument};
    zelvanor::ColladaDocument document;
    std::string reason;
    ASSERT_TRUE(document.open(file.getPath(), reason)) << reason;
    std::vector<daeElement*> elements;
    ASSERT_NE(document.getRoot(), nullptr);
    walk(*document.getRoot(), elements);
    // Guards against a walk that stops early and leaves the loop below with little to compare. The
    // text above has 39 elements.
    ASSERT_GT(elements.size(), 30u);
    for (daeElement* element : elements) {
        daeTArray<daeSmartRef<daeElement>> expected = element->getChildren();
        std::vector<daeElement*> listed = zelvanor::childrenOf(*element);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same count. Elements without children are checked here as well: both sides must be
        // empty.
        ASSERT_EQ(listed.size(), expected.getCount()) << element->getElementName();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Compares addresses, so it must be the very same element at the same position, not
            // merely one with the same name.
            EXPECT_EQ(listed[i], expected[i].cast()) << element->getElementName() << " " << i;
        }
    }
}

}  // namespace
