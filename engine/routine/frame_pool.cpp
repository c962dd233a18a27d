#include "engine/routine/frame_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MD_POISON(p, n) ((void)(p), (void)(n))
#define MD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace md {
namespace {

// The word after the frame's own bytes names its pool, at the same place in a slot and on the heap.
std::size_t poolWordAt(std::size_t size) { return (size + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*); }
FramePool** poolWord(void* frame, std::size_t size) {
    return reinterpret_cast<FramePool**>(static_cast<char*>(frame) + poolWordAt(size));
}

}  // namespace

void* FramePool::allocate(FramePool* pool, std::size_t size) {
    std::size_t lines = slotLines(size);
    if (pool && lines <= kMaxLines) {
        void* slot = pool->take(lines);
        *poolWord(slot, size) = pool;
        return slot;
    }
    void* frame = ::operator new(poolWordAt(size) + sizeof(void*));
    *poolWord(frame, size) = nullptr;
    return frame;
}

void FramePool::free(void* frame, std::size_t size) noexcept {
    std::size_t lines = slotLines(size);
    if (FramePool* pool = *poolWord(frame, size)) pool->give(frame, lines);
    else ::operator delete(frame);
}

void* FramePool::take(std::size_t lines) {
    ++live_;
    if (FreeSlot* slot = free_[lines]) {
        MD_UNPOISON(slot, lines * kLine);
        free_[lines] = slot->next;
        return slot;
    }
    std::size_t bytes = lines * kLine;
    if (static_cast<std::size_t>(bumpEnd_ - bump_) < bytes) {
        // The rest of the old block stays unused: at most a frame's worth.
        void* block = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!block) {
            --live_;
            throw std::bad_alloc();
        }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(block, kBlockBytes, MADV_HUGEPAGE);
#endif
        blocks_.push_back(block);
        bump_ = static_cast<char*>(block);
        bumpEnd_ = bump_ + kBlockBytes;
        MD_POISON(bump_, kBlockBytes);
    }
    void* slot = bump_;
    bump_ += bytes;
    MD_UNPOISON(slot, bytes);
    return slot;
}

void FramePool::give(void* slot, std::size_t lines) noexcept {
    auto* s = static_cast<FreeSlot*>(slot);
    s->next = free_[lines];
    free_[lines] = s;
    MD_POISON(reinterpret_cast<char*>(s) + sizeof(FreeSlot), lines * kLine - sizeof(FreeSlot));
    if (--live_ == 0 && ownerGone_) delete this;
}

void FramePool::ownerGone() noexcept {
    ownerGone_ = true;
    if (live_ == 0) delete this;
}

FramePool::~FramePool() {
    for (void* block : blocks_) {
        MD_UNPOISON(block, kBlockBytes);
        std::free(block);
    }
}

}  // namespace md
