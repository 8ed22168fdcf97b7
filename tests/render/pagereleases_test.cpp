/*
 * Checks that byte ranges queued for release are merged into calls on whole pages and held back
 * until a flush or a full batch. The fixture passes in a callback that records each start and end
 * instead of releasing memory. Ranges are added together with a shared pointer to their mapping,
 * through which the second test watches when the batch lets go.
 */
#include "render/pagereleases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zelvanor::render {
namespace {

constexpr std::size_t kPage = 4096;
using Calls = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

// Byte ranges of two mappings at made-up addresses: nothing is given back for real.
struct Added {
    int mapping;
    std::uintptr_t first;
    std::size_t bytes;
};

struct ReleaseCase {
    const char* name;
    std::vector<Added> added;
    // Start and end addresses on page boundaries, the end exclusive, in ascending order because
    // the recorded calls are sorted before the comparison.
    Calls calls;  // in pages
};

class PageReleasesTest : public ::testing::Test {
protected:
    PageReleases batch(std::size_t batchBytes) {
        // The callback holds the fixture's this, so the returned object must not outlive the
        // fixture; the tests keep it as a local.
        return PageReleases(kPage, batchBytes, [this](std::uintptr_t start, std::uintptr_t end) {
            calls.emplace_back(start, end);
        });
    }
    const void* at(std::uintptr_t byte) { return reinterpret_cast<const void*>(byte); }

    std::shared_ptr<const void> mappings[2] = {std::make_shared<int>(0), std::make_shared<int>(1)};
    Calls calls;
};

TEST_F(PageReleasesTest, NeighboursInOneMappingAreGivenBackInOneCall) {
    const std::uintptr_t p = kPage;
    // The first range runs from 10p + 8 to 13p + 8, so its start rounds up to 11p and its end down
    // to 13p. The small lists leave gaps of 4 bytes (from 11p + 20) and 16 bytes (from 12p + 24),
    // which are bridged, while the whole free page from 12p to 13p in the next case is not.
    const ReleaseCase cases[] = {
        {"one list: its whole pages", {{0, 10 * p + 8, 3 * p}}, {{11 * p, 13 * p}}},
        {"under a page: nothing", {{0, 10 * p + 8, p}}, {}},
        {"side by side, the shared page too",
         {{0, 10 * p, p + 100}, {0, 11 * p + 100, 2 * p - 100}},
         {{10 * p, 13 * p}}},
        {"small lists a few bytes apart, in any order",
         {{0, 12 * p + 40, p - 40}, {0, 10 * p, p + 20}, {0, 11 * p + 24, p}},
         {{10 * p, 13 * p}}},
        {"a page or more apart: apart",
         {{0, 10 * p, 2 * p}, {0, 13 * p, 2 * p}},
         {{10 * p, 12 * p}, {13 * p, 15 * p}}},
        {"side by side in two mappings: apart",
         {{0, 10 * p, 2 * p}, {1, 12 * p, 2 * p}},
         {{10 * p, 12 * p}, {12 * p, 14 * p}}},
    };
    for (const ReleaseCase& c : cases) {
        calls.clear();
        // The limit of 1 GiB is far above what a case adds, so flush alone can trigger the calls.
        PageReleases releases = batch(std::size_t{1} << 30);
        for (const Added& a : c.added) releases.add(at(a.first), a.bytes, mappings[a.mapping]);
        EXPECT_TRUE(calls.empty()) << c.name << ": waits for the batch";
        releases.flush();
        // Mappings are taken in no set order.
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, c.calls) << c.name;
        releases.flush();
        EXPECT_EQ(calls.size(), c.calls.size()) << c.name << ": given back once";
    }
}

TEST_F(PageReleasesTest, AFullBatchIsGivenBackAndItsMappingsLetGo) {
    std::weak_ptr<const void> mapping = mappings[0];
    PageReleases releases = batch(4 * kPage);
    // Moving the pointer leaves the fixture without a share in the mapping, so the weak pointer
    // shows when the batch drops its own.
    releases.add(at(10 * kPage), 2 * kPage, std::move(mappings[0]));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(mapping.expired()) << "mapped while its pages wait";
    // 2 + 2 pages reach the limit of 4, so this add makes the calls without a flush. The ranges
    // lie apart in different mappings, hence two calls.
    releases.add(at(20 * kPage), 2 * kPage, mappings[1]);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(mapping.expired());
}

}  // namespace
}  // namespace zelvanor::render
