/*
 * Checks a list that either owns its elements or views memory held by someone else, and that
 * switches from viewing to owning on the first change. A view carries a shared pointer to its
 * memory, and weak pointers in the tests show when that memory is let go. Non-const access counts
 * as a change even if nothing is written, so reads that must leave a view in place go through a
 * const list. The last tests carry this into vertex data and into a mapped file.
 */
#include "render/elementlist.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/clientvertexdata.h"

namespace zelvanor::render {
namespace {

using Words = std::vector<std::uint32_t>;

// A list viewing words that only the list keeps alive, and a way to tell when they are gone.
struct Viewed {
    explicit Viewed(Words words) {
        // The local pointer ends with the constructor, which leaves the list as the only owner;
        // the weak pointer watches without keeping the words alive.
        auto kept = std::make_shared<Words>(std::move(words));
        alive = kept;
        list = ElementList<std::uint32_t>::view(kept->data(), kept->size(), kept);
    }
    ElementList<std::uint32_t> list;
    std::weak_ptr<Words> alive;
};

TEST(ElementListTest, AViewReadsItsElementsAndKeepsThemAlive) {
    // Held by pointer so that the original holder can be destroyed while the moved list lives on.
    auto viewed = std::make_unique<Viewed>(Words{4, 5, 6});
    ElementList<std::uint32_t> moved = std::move(viewed->list);
    const std::weak_ptr<Words> alive = viewed->alive;
    viewed.reset();
    ASSERT_FALSE(alive.expired());
    // This has to come before the calls to begin and end below: on a non-const list they make it
    // take a copy, after which it is no longer a view.
    EXPECT_TRUE(moved.isView());
    EXPECT_EQ((Words{4, 5, 6}), Words(moved.begin(), moved.end()));
    EXPECT_EQ(5u, std::as_const(moved)[1]);
    EXPECT_EQ(6u, moved.back());
    moved = ElementList<std::uint32_t>();
    EXPECT_TRUE(alive.expired());
}

struct EditCase {
    std::string name;
    std::function<void(ElementList<std::uint32_t>&)> edit;
    Words expected;
};

class ElementListEditTest : public ::testing::TestWithParam<EditCase> {};

// Every change makes the list own a copy first; the viewed words stay as they were.
TEST_P(ElementListEditTest, CopiesBeforeChanging) {
    const Words source{1, 2, 3, 4};
    Viewed viewed(source);
    GetParam().edit(viewed.list);
    EXPECT_FALSE(viewed.list.isView());
    EXPECT_EQ(GetParam().expected, Words(viewed.list.begin(), viewed.list.end()));
    // The list was the only owner, so the words can be gone only if the edit dropped its share as
    // well as copying.
    EXPECT_TRUE(viewed.alive.expired()) << "the viewed words are let go";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ElementListEditTest,
    ::testing::Values(EditCase{"Index", [](auto& list) { list[1] = 9; }, {1, 9, 3, 4}},
                      EditCase{"Loop",
                               [](auto& list) {
                                   // Nothing but begin and end is called on the list here, so the
                                   // copy has to happen there, before the references are handed
                                   // out.
                                   for (auto& w : list) w *= 2;
                               },
                               {2, 4, 6, 8}},
                      EditCase{"EndFirst", [](auto& list) { list.end()[-1] = 9; }, {1, 2, 3, 9}},
                      EditCase{"PushBack", [](auto& list) { list.push_back(5); }, {1, 2, 3, 4, 5}},
                      EditCase{"Resize", [](auto& list) { list.resize(2); }, {1, 2}},
                      EditCase{"InsertInside",
                               [](auto& list) {
                                   // The const begin leaves the list a view, so the position
                                   // points into the viewed words. The insert has to carry the
                                   // offset 2 over to its own copy.
                                   list.insert(std::as_const(list).begin() + 2, {7, 8});
                               },
                               {1, 2, 7, 8, 3, 4}},
                      EditCase{"Erase",
                               [](auto& list) {
                                   const auto& view = std::as_const(list);
                                   // As with the insert, both ends point into the viewed words
                                   // when erase is called. The range covers offsets 1 and 2, so 2
                                   // and 3 go and 1 and 4 stay.
                                   list.erase(view.begin() + 1, view.begin() + 3);
                               },
                               {1, 4}},
                      EditCase{"Clear", [](auto& list) { list.clear(); }, {}},
                      EditCase{"SelfCopy",
                               [](auto& list) {
                                   auto copy = list;
                                   // The copy owns its elements, and moving it back replaces the
                                   // view, which lets the viewed words go without any element
                                   // being changed.
                                   list = std::move(copy);
                               },
                               {1, 2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(ElementListTest, ACopyOfAViewOwnsItsElements) {
    Viewed viewed(Words{1, 2});
    const ElementList<std::uint32_t> copy = viewed.list;
    EXPECT_FALSE(copy.isView());
    // Copying must leave the source a view, so only the new list pays for the elements.
    EXPECT_TRUE(viewed.list.isView());
    EXPECT_EQ(viewed.list, copy);
}

// The lists of vertex data edited in place: each edit reaches the data, not the viewed words.
TEST(ElementListTest, VertexDataEditsCopyViewedLists) {
    const Words source{0, 1, 2, 2, 1, 3};
    // The test keeps its own share of both arrays, so they outlive the lists' switch to owning and
    // can be compared afterwards.
    auto keptIndices = std::make_shared<Words>(source);
    const std::vector<math::Vec3> corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    auto keptCorners = std::make_shared<std::vector<math::Vec3>>(corners);
    ClientVertexData data;
    data.setAttribute(ATTRIBUTE_POSITION,
                      AttributeList::view(keptCorners->data(), corners.size(), keptCorners));
    data.setIndices(IndexList::view(keptIndices->data(), source.size(), keptIndices));

    // Adds 4 to each index, so 0 1 2 2 1 3 becomes 4 5 6 6 5 7.
    data.shiftIndices(4);
    data.editAttribute(ATTRIBUTE_POSITION)[3].z = 5;
    ClientVertexData other;
    other.append(data);

    EXPECT_EQ((Words{4, 5, 6, 6, 5, 7}),
              Words(data.getIndexList().begin(), data.getIndexList().end()));
    EXPECT_EQ(5.0f, data.getAttribute(ATTRIBUTE_POSITION)[3].z);
    EXPECT_EQ(source, *keptIndices);
    EXPECT_EQ(0.0f, (*keptCorners)[3].z);
    EXPECT_EQ(4u, other.getAttribute(ATTRIBUTE_POSITION).size());
}

// Pages given back are read again from the file, unchanged.
TEST(ElementListTest, ViewedPagesGivenBackReadTheFileAgain) {
    // An array rather than a pointer to a literal, because mkstemp writes the final name over the
    // six X characters.
    char name[] = "/tmp/elementlistXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::size_t count = 3 * 4096;
    Words words(count);
    for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint32_t>(i * 7);
    ASSERT_EQ(static_cast<ssize_t>(count * 4), write(fd, words.data(), count * 4));
    // The mapping is read-only, so its pages hold nothing but the file's content and can be
    // dropped and filled again.
    void* mapped = mmap(nullptr, count * 4, PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping stays valid after its descriptor is closed and its name removed. Doing both at
    // once leaves no file behind if a later check fails.
    close(fd);
    unlink(name);
    ASSERT_NE(MAP_FAILED, mapped);
    const std::shared_ptr<const void> mapping(mapped, [](void* at) { munmap(at, count * 4); });
    // Starts one word into the mapping, and the view below also stops one word short of its end,
    // so its bounds do not fall on page boundaries.
    const auto* first = static_cast<const std::uint32_t*>(mapped) + 1;
    const auto list = ElementList<std::uint32_t>::view(first, count - 2, mapping);
    ASSERT_EQ(7u, list[0]);
    list.releaseViewedPages();
    // The flush comes before the comparison, so the words are read back after the pages were given
    // up.
    mappedPageReleases().flush();
    EXPECT_EQ(Words(words.begin() + 1, words.end() - 1), Words(list.begin(), list.end()));
}

}  // namespace
}  // namespace zelvanor::render
