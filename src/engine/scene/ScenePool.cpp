#include "engine/scene/ScenePool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A freed block stays poisoned until it is handed out again, so the sanitizer still
// sees a use after free of a pooled object.
#define SCENE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SCENE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SCENE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define SCENE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

ScenePool::~ScenePool() {
    for (auto& slab : slabs) SCENE_POOL_UNPOISON(slab.get(), kSlabBytes);
}

void ScenePool::LetGo() {
    ownerGone = true;
    if (outstanding == 0) delete this;
}

void* ScenePool::AllocateSlowly(std::size_t bytes) {
    ++outstanding;
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    const std::size_t blockBytes = (c + 1) * kGrain;
    if (FreeBlock* block = freeLists[c]) {
        SCENE_POOL_UNPOISON(block, blockBytes);
        freeLists[c] = block->next;
        if (block->next) __builtin_prefetch(block->next, 1);
        return block;
    }
    return Carve(blockBytes);
}

void ScenePool::Deallocate(void* block, std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
    } else {
        const std::size_t c = ClassOf(bytes);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeLists[c];
        freeLists[c] = freed;
        SCENE_POOL_POISON(block, (c + 1) * kGrain);
    }
    if (--outstanding == 0 && ownerGone) delete this;
}

void* ScenePool::Carve(std::size_t blockBytes) {
    if (unusedBytes < blockBytes) {
        // What is left of the slab before is too small for this class: new slab.
        // Left uninitialised, as make_unique_for_overwrite would, which the browser
        // build's standard library lacks.
        slabs.push_back(std::unique_ptr<std::byte[]>(new std::byte[kSlabBytes]));
        unused = slabs.back().get();
        unusedBytes = kSlabBytes;
    }
    void* block = unused;
    unused += blockBytes;
    unusedBytes -= blockBytes;
    return block;
}

}  // namespace engine
