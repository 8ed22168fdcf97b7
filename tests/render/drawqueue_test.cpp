/*
 * Fills a DrawQueue with materials and groups and checks the order in which it hands them back.
 * Together the tests fix the sorting rules: render order first, then unlit opaque materials after
 * the others, then material address, and submission order among entries of one material. Nothing
 * is drawn.
 */
#include "render/drawqueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "materials/material.h"
#include "materials/materialgroup.h"

namespace zelvanor::render {
namespace {

// Serve only as distinct addresses that tell the queued entries apart.
materials::MaterialGroup groups[6];

struct Queued {
    materials::Material* material;
    materials::IMaterialGroup* group;
};

std::vector<Queued> drawnOrder(DrawQueue& queue) {
    std::vector<Queued> out;
    for (const DrawQueue::Item& item : queue.inDrawOrder()) {
        out.push_back({item.material, item.entry.group});
    }
    return out;
}

TEST(DrawQueueTest, OrdersByRenderOrderThenMaterialThenSubmission) {
    materials::Material pair[2];
    // Materials of equal render order are expected by address, so the test first finds out which
    // of the two lies lower.
    materials::Material& low =
        std::less<materials::Material*>()(&pair[0], &pair[1]) ? pair[0] : pair[1];
    materials::Material& high = &low == &pair[0] ? pair[1] : pair[0];
    materials::Material late;
    late.setRenderOrder(2);
    DrawQueue queue;
    // Submitted first but expected last, as its render order 2 outranks submission. The groups go
    // in as 0, 1, 2, 3, 4 and come out as 2, 4, 1, 3, 0.
    queue.add(&late, {&groups[0], nullptr, nullptr});
    queue.add(&high, {&groups[1], nullptr, nullptr});
    queue.add(&low, {&groups[2], nullptr, nullptr});
    queue.add(&high, {&groups[3], nullptr, nullptr});
    queue.add(&low, {&groups[4], nullptr, nullptr});

    const std::vector<Queued> order = drawnOrder(queue);
    const Queued expected[] = {{&low, &groups[2]},
                               {&low, &groups[4]},
                               {&high, &groups[1]},
                               {&high, &groups[3]},
                               {&late, &groups[0]}};
    ASSERT_EQ(order.size(), 5u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].material, expected[i].material) << i;
        EXPECT_EQ(order[i].group, expected[i].group) << i;
    }
}

// The sky is drawn after what hides it; a blended unlit material keeps its place.
TEST(DrawQueueTest, UnlitOpaqueMaterialsComeLastInTheirRenderOrder) {
    materials::Material sky, wall, fade, window;
    sky.setMaterialId(materials::Material::kUnlitId);
    fade.setMaterialId(materials::Material::kUnlitId);
    fade.getState().blend = true;
    window.setRenderOrder(1);
    DrawQueue queue;
    queue.add(&window, {&groups[0], nullptr, nullptr});
    queue.add(&sky, {&groups[1], nullptr, nullptr});
    queue.add(&wall, {&groups[2], nullptr, nullptr});
    queue.add(&fade, {&groups[3], nullptr, nullptr});

    const std::vector<Queued> order = drawnOrder(queue);
    ASSERT_EQ(order.size(), 4u);
    // Wall and fade take the first two places in an order that depends on their addresses, so
    // those are not checked. Window follows sky because the unlit rule works within one render
    // order.
    EXPECT_EQ(order[2].material, &sky);
    EXPECT_EQ(order[3].material, &window);
}

TEST(DrawQueueTest, ClearedQueueIsEmptyAndRefillsInTheNewOrder) {
    materials::Material material;
    DrawQueue queue;
    queue.add(&material, {&groups[0], nullptr, nullptr});
    // Ordering once before clearing shows that clear() also drops an order already worked out.
    queue.inDrawOrder();
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.inDrawOrder().empty());
    // Group 5 goes in before group 1, so sorting by group address instead of submission would be
    // noticed.
    queue.add(&material, {&groups[5], nullptr, nullptr});
    queue.add(&material, {&groups[1], nullptr, nullptr});
    const std::vector<Queued> order = drawnOrder(queue);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].group, &groups[5]);
    EXPECT_EQ(order[1].group, &groups[1]);
}

}  // namespace
}  // namespace zelvanor::render
