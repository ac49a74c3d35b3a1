/*
 * Asks for two more pictures than the queue holds, destroys a label whose request is still
 * waiting, then takes requests until none is left and checks which ones came out and in what
 * order.
 */
#include "engine/ui/PicturePrefetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class PicturePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(PicturePrefetchTest, TheOldestRequestsGiveWayPastKMaxRequestsAndADestroyedLabelDropsItsOwn) {
    World& world = World::Current();
    std::vector<Text*> labels;
    const std::size_t asked = PicturePrefetch::kMaxRequests + 2;
    for (std::size_t i = 0; i < asked; ++i) {
        labels.push_back(world.CreateObject("label" + std::to_string(i))->AddComponent<Text>());
        PicturePrefetch::Ask(*labels.back());
    }
    // Destroyed and flushed before the first Take, while its request is still queued.
    world.Destroy(&labels[5]->gameObject());
    world.FlushDestroyed();
    std::vector<std::string> taken;
    while (auto request = PicturePrefetch::Take()) {
        ASSERT_TRUE(request->text);
        taken.push_back(request->text->gameObject().name());
    }
    // The first two gave way; the sixth was destroyed.
    ASSERT_EQ(taken.size(), PicturePrefetch::kMaxRequests - 1);
    EXPECT_EQ(taken.front(), "label2");
    // Label0 and label1 gave way, so index 0 is label2 and index 2 is label4. Label5 would be
    // next, and its absence puts label6 at index 3.
    EXPECT_EQ(taken[2], "label4");
    EXPECT_EQ(taken[3], "label6");
    EXPECT_EQ(taken.back(), "label" + std::to_string(asked - 1));
    EXPECT_FALSE(PicturePrefetch::Pending());
}

}  // namespace
}  // namespace engine
