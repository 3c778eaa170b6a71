#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Memory for a scene's objects, components and their lists. A level build makes
// thousands of them and a restart frees them all; the general allocator, its small
// caches overrun by that many, paid for sorting its bins on most of those requests.
// Here each request of up to kLargest bytes takes a block of its size class from a
// free list, carved from large slabs, and a freed block goes back on its list.
//
// The pool serves one thread, the one that runs its world. Its owner lets go of it
// with the world; it ends then, or once the last block it gave out has come back (a
// handle that outlives the world still holds its object's bookkeeping).
class ScenePool {
public:
    struct Release {
        void operator()(ScenePool* pool) const { pool->LetGo(); }
    };
    using Owner = std::unique_ptr<ScenePool, Release>;
    static Owner Make() { return Owner(new ScenePool); }
    ScenePool(const ScenePool&) = delete;
    ScenePool& operator=(const ScenePool&) = delete;

    // In the header: a build asks thousands of times for blocks of a few sizes known
    // where it asks, and the free list's pop is a few instructions beside the call.
    void* Allocate(std::size_t bytes) {
        if (bytes != 0 && bytes <= kLargest) {
            const std::size_t c = ClassOf(bytes);
            if (FreeBlock* block = freeLists[c]) {
                ++outstanding;
                Unpoison(block, BlockBytes(c));
                freeLists[c] = block->next;
                // A level build takes many blocks of a class in a row, and the list runs
                // through memory freed in another order: fetch the next one meanwhile.
                if (block->next) __builtin_prefetch(block->next, 1);
                return block;
            }
        }
        return AllocateSlowly(bytes);
    }
    void Deallocate(void* block, std::size_t bytes);

    static constexpr std::size_t kGrain = 16;  // enough for the alignment of any scene part
    static constexpr std::size_t kLargest = 1024;

private:
    ScenePool() = default;
    ~ScenePool();
    void LetGo();
    // Allocate's rest: large blocks and classes whose free list is empty.
    void* AllocateSlowly(std::size_t bytes);
    // A freed block stays poisoned until it is handed out again, so the sanitizer still
    // sees a use after free of a pooled object.
#if defined(__SANITIZE_ADDRESS__)
    static void Poison(void* block, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(block, bytes); }
    static void Unpoison(void* block, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(block, bytes); }
#else
    static void Poison(void*, std::size_t) {}
    static void Unpoison(void*, std::size_t) {}
#endif
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
    static std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }
    void* Carve(std::size_t blockBytes);

    std::array<FreeBlock*, kLargest / kGrain> freeLists{};
    std::vector<std::unique_ptr<std::byte[]>> slabs;
    std::byte* unused = nullptr;  // the rest of the newest slab
    std::size_t unusedBytes = 0;
    std::size_t outstanding = 0;  // blocks given out and not yet back
    bool ownerGone = false;
};

// Makes scene parts and lists in a ScenePool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    explicit PoolAllocator(ScenePool& p) : pool(&p) {}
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
    ScenePool* pool;
};

// A scene object's own lists (its children, its components), kept in the pool.
template <class T>
using SceneList = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
