#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/scene/ScenePool.h"
#include "engine/scene/World.h"

namespace {
using engine::ScenePool;

TEST(ScenePool, BlocksOfEverySizeKeepTheirBytesAndFreedOnesServeTheirClassAgain) {
    ScenePool::Owner owner = ScenePool::Make();
    ScenePool& pool = *owner;
    struct Block {
        unsigned char* at;
        size_t bytes;
    };
    std::vector<Block> blocks;
    // Every size class, one past the largest, and enough of one class for a second slab.
    for (size_t bytes = 1; bytes <= ScenePool::kLargest + 1; bytes += 7) blocks.push_back({nullptr, bytes});
    for (int i = 0; i < 200; ++i) blocks.push_back({nullptr, 500});
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].at = static_cast<unsigned char*>(pool.Allocate(blocks[i].bytes));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks[i].at) % ScenePool::kGrain, 0u);
        std::memset(blocks[i].at, int(i % 251), blocks[i].bytes);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t b = 0; b < blocks[i].bytes; ++b) ASSERT_EQ(blocks[i].at[b], i % 251) << "block " << i << " was overwritten";
    pool.Deallocate(blocks[3].at, blocks[3].bytes);
    EXPECT_EQ(pool.Allocate(blocks[3].bytes), blocks[3].at);
    for (auto& b : blocks) pool.Deallocate(b.at, b.bytes);
}

TEST(ScenePool, HandlesThatOutliveTheirWorldReadAsNoneAndLetGoSafely) {
    struct Marker : engine::Component {};
    auto world = std::make_unique<engine::World>();
    engine::SceneObject& object = world->CreateObject("Kept");
    engine::Handle<engine::SceneObject> objectRef = object.Ref();
    engine::Handle<Marker> markerRef(object.AddComponent<Marker>().WeakSelf<Marker>());
    world.reset();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    // The handles let go of their bookkeeping here, after the world, and the world's
    // pool with the last of them: the sanitizer build sees any touch of memory given
    // back, and any pool never let go.
}

}  // namespace
