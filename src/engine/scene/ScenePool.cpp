#include "engine/scene/ScenePool.h"

#include <new>

namespace engine {

ScenePool::~ScenePool() {
    for (auto& slab : slabs) Unpoison(slab.get(), kSlabBytes);
}

void ScenePool::LetGo() {
    ownerGone = true;
    if (outstanding == 0) delete this;
}

void* ScenePool::AllocateSlowly(std::size_t bytes) {
    ++outstanding;
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    return Carve(BlockBytes(ClassOf(bytes)));
}

void ScenePool::Deallocate(void* block, std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
    } else {
        const std::size_t c = ClassOf(bytes);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeLists[c];
        freeLists[c] = freed;
        Poison(block, BlockBytes(c));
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
