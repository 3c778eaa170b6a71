#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Memory for a scene's objects and components. A level build makes thousands of
// them and a restart frees them all; the general allocator, its small caches
// overrun by that many, paid for sorting its bins on most of those requests. Here
// each request of up to kLargest bytes takes a block of its size class from a free
// list, carved from large slabs, and a freed block goes back on its list. The pool
// serves one thread, the one that runs its world.
class ScenePool {
public:
    ScenePool() = default;
    ~ScenePool();
    ScenePool(const ScenePool&) = delete;
    ScenePool& operator=(const ScenePool&) = delete;

    void* Allocate(std::size_t bytes);
    void Deallocate(void* block, std::size_t bytes);

    static constexpr std::size_t kGrain = 16;  // enough for the alignment of any scene part
    static constexpr std::size_t kLargest = 1024;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
    void* Carve(std::size_t blockBytes);

    std::array<FreeBlock*, kLargest / kGrain> freeLists{};
    std::vector<std::unique_ptr<std::byte[]>> slabs;
    std::byte* unused = nullptr;  // the rest of the newest slab
    std::size_t unusedBytes = 0;
};

// Makes shared objects in a ScenePool. Every copy, including the one a shared
// object's control block keeps for its release, holds the pool alive: a handle may
// outlive the world whose object it names.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    explicit PoolAllocator(std::shared_ptr<ScenePool> p) : pool(std::move(p)) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= ScenePool::kGrain);
        return static_cast<T*>(pool->Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { pool->Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool == other.pool;
    }

private:
    template <class U>
    friend class PoolAllocator;
    std::shared_ptr<ScenePool> pool;
};

}  // namespace engine
