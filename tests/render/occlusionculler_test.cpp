#include "render/occlusionculler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "geometry/boundingbox.h"
#include "render/occlusionqueries.h"
#include "scene/sceneobject.h"

namespace {

using zelvanor::geometry::BoundingBox;
using zelvanor::geometry::IBoundingVolume;
using zelvanor::math::Vec3;
using zelvanor::render::OcclusionCuller;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::SceneObject;
using ObjectList = OcclusionCuller::ObjectList;

// Answers each box's query from a set of boxes that show (a box round one of them shows too);
// remembers what was asked.
class FakeQueries : public zelvanor::render::IOcclusionQueries {
public:
    void beginBoxes() override { inside = true; }
    unsigned queryBox(const IBoundingVolume& box) override {
        EXPECT_TRUE(inside);
        asked.push_back(&box);
        handles[++last] = showing.count(&box) > 0 || holdsOneShowing(box);
        return last;
    }
    void endBoxes() override { inside = false; }
    bool holdsOneShowing(const IBoundingVolume& box) const {
        for (const IBoundingVolume* shown : showing) {
            const Vec3& lo = *shown->getMin();
            const Vec3& hi = *shown->getMax();
            if (lo.x >= box.getMin()->x && lo.y >= box.getMin()->y && lo.z >= box.getMin()->z &&
                hi.x <= box.getMax()->x && hi.y <= box.getMax()->y && hi.z <= box.getMax()->z) {
                return true;
            }
        }
        return false;
    }
    bool takeResult(unsigned handle) override {
        auto found = handles.find(handle);
        EXPECT_NE(found, handles.end()) << "an answer taken twice or never asked for";
        const bool shows = found->second;
        handles.erase(found);
        return shows;
    }

    std::set<const IBoundingVolume*> showing;
    std::vector<const IBoundingVolume*> asked;
    std::map<unsigned, bool> handles;
    unsigned last = 0;
    bool inside = false;
};

class OcclusionCullerTest : public ::testing::Test {
protected:
    ISceneObject* objectAt(float z, float x = 0.0f) {
        objects.push_back(std::make_unique<SceneObject>());
        objects.back()->setBoundingVolume(
            new BoundingBox(Vec3(x - 1, -1, z - 1), Vec3(x + 1, 1, z + 1)));
        return objects.back().get();
    }
    void show(ISceneObject* object, bool shows) {
        if (shows) {
            queries.showing.insert(object->getBoundingVolume());
        } else {
            queries.showing.erase(object->getBoundingVolume());
        }
    }
    // One frame from an eye at the origin: what is drawn first, then what the tests reveal.
    std::pair<ObjectList, ObjectList> frame(const ObjectList& candidates) {
        ObjectList drawn, revealed;
        current->startFrame(candidates, Vec3(0, 0, 0), 0.5f, drawn);
        current->testHidden(
            [this](const ObjectList& shown) {
                batches.push_back(shown);
                askedBeforeDraw.push_back(queries.asked.size());
            },
            revealed);
        ObjectList all = drawn;
        all.insert(all.end(), revealed.begin(), revealed.end());
        current->queryDrawn(all);
        return {drawn, revealed};
    }

    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<ObjectList> batches;
    std::vector<std::size_t> askedBeforeDraw;
    FakeQueries queries;
    OcclusionCuller culler{queries};
    OcclusionCuller* current = &culler;
};

TEST_F(OcclusionCullerTest, UnseenObjectsAreTestedAndThoseThatShowAreDrawnInTheSameFrame) {
    ISceneObject* near = objectAt(-5);
    ISceneObject* far = objectAt(-20);
    show(near, true);
    auto [drawn, revealed] = frame({near, far});
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(revealed, ObjectList{near});
}

TEST_F(OcclusionCullerTest, HiddenObjectsAreTestedNearestFirstAndWhatShowsIsDrawnPerBatch) {
    ObjectList candidates;
    for (int i = 20; i >= 1; --i) candidates.push_back(objectAt(-3.0f * i));
    for (ISceneObject* object : candidates) show(object, true);
    auto [drawn, revealed] = frame(candidates);
    ASSERT_GE(queries.asked.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(queries.asked[i], candidates[19 - i]->getBoundingVolume()) << i;
    }
    // Batches of 8 and then 16: the second is asked only after the first is drawn.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 8u);
    EXPECT_EQ(batches[1].size(), 12u);
    EXPECT_EQ(askedBeforeDraw, (std::vector<std::size_t>{8, 20}));
    EXPECT_EQ(revealed.size(), 20u);
}

TEST_F(OcclusionCullerTest, WhatShowedIsDrawnFirstAndAskedAgainWhenItsTrustRunsOut) {
    OcclusionCuller asking(queries, 3);
    current = &asking;
    ISceneObject* object = objectAt(-5);
    show(object, true);
    // Tested, then asked against the first frame's final depth: its first span is one frame.
    EXPECT_EQ(frame({object}).second, ObjectList{object});
    std::vector<std::size_t> askedAfter;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frame({object}).first, ObjectList{object}) << i;
        askedAfter.push_back(queries.asked.size());
    }
    EXPECT_EQ(askedAfter, (std::vector<std::size_t>{2, 2, 3, 3, 3, 4})) << "asked every 3 frames";
    show(object, false);
    for (int i = 0; i < 3; ++i) frame({object});
    auto [drawn, revealed] = frame({object});
    EXPECT_TRUE(drawn.empty()) << "its last answer said hidden";
    EXPECT_TRUE(revealed.empty());
}

// Three objects appearing together are asked again in three different frames; once hidden,
// each stays drawn only until its own answer comes back.
TEST_F(OcclusionCullerTest, TheTrustOfObjectsAppearingTogetherRunsOutInTurn) {
    OcclusionCuller asking(queries, 3);
    current = &asking;
    const ObjectList row{objectAt(-5), objectAt(-8), objectAt(-11)};
    for (ISceneObject* object : row) show(object, true);
    EXPECT_EQ(frame(row).second, row);
    EXPECT_EQ(queries.asked.size(), 3u + 1u) << "the three tested, then only the first asked";
    for (ISceneObject* object : row) show(object, false);
    EXPECT_EQ(frame(row).first, row) << "the first one's answer was taken while it showed";
    EXPECT_EQ(frame(row).first, (ObjectList{row[0], row[2]}));
    EXPECT_EQ(frame(row).first, ObjectList{row[0]});
    EXPECT_TRUE(frame(row).first.empty());
}

TEST_F(OcclusionCullerTest, ABoxAroundTheEyeIsDrawnWithoutAQuery) {
    ISceneObject* around = objectAt(0.0f);
    ISceneObject* nearly = objectAt(1.4f);  // its face 0.4 from the eye, within the margin
    auto [drawn, revealed] = frame({around, nearly});
    EXPECT_EQ(drawn, (ObjectList{around, nearly}));
    EXPECT_TRUE(queries.asked.empty());
}

// An answer about a view the eye has since left says nothing about this one: drawing everything
// that once showed would draw, after a turn, most of what was ever seen from here.
TEST_F(OcclusionCullerTest, ObjectsBackInTheFrustumAreTestedAgain) {
    ISceneObject* object = objectAt(-5);
    ISceneObject* hidden = objectAt(-9);
    show(object, true);
    show(hidden, true);
    frame({object, hidden});
    frame({});
    EXPECT_TRUE(queries.handles.empty()) << "every query's answer is taken";
    show(hidden, false);
    auto back = frame({object, hidden});
    EXPECT_TRUE(back.first.empty()) << "both showed when last asked, two frames ago";
    EXPECT_EQ(back.second, ObjectList{object});
}

// Four boxes side by side, two across and two deep, 20 ahead; and one far off to the side.
struct GroupCase {
    const char* name;
    std::vector<int> showing;  // indices into the row
    std::size_t queries;
    std::vector<int> revealed;
};

TEST_F(OcclusionCullerTest, NeighboursAreTestedAsOneBoxAndOneByOneOnlyWhenItShows) {
    const GroupCase cases[] = {
        {"all hidden: one query for the four, one for the loner", {}, 2, {}},
        {"one shows: the four as one, the loner, then each of the four", {2}, 6, {2}},
        {"the loner shows alone", {4}, 2, {4}},
    };
    for (const GroupCase& c : cases) {
        objects.clear();
        queries = FakeQueries();
        OcclusionCuller fresh(queries);
        ObjectList row;
        for (float z : {-20.0f, -22.0f}) {
            for (float x : {-1.0f, 1.0f}) row.push_back(objectAt(z, x));
        }
        row.push_back(objectAt(-21, 40));
        for (int i : c.showing) show(row[i], true);
        ObjectList drawn, revealed;
        fresh.startFrame(row, Vec3(0, 0, 0), 0.5f, drawn);
        fresh.testHidden([](const ObjectList&) {}, revealed);
        EXPECT_EQ(queries.asked.size(), c.queries) << c.name;
        ObjectList expected;
        for (int i : c.revealed) expected.push_back(row[i]);
        EXPECT_EQ(revealed, expected) << c.name;
        EXPECT_TRUE(queries.handles.empty()) << c.name;
    }
}

}  // namespace
