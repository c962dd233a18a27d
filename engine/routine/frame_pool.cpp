#include "engine/routine/frame_pool.h"

#include <cstdint>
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

// A block of kBlockBytes aligned to its size. On Linux it is mapped afresh rather than taken from
// the heap: memory the heap hands back has mostly been touched already, and touched memory is
// kept on small pages, however it is advised.
void* mapBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    // Of twice the size, the aligned middle is kept and the rest given back.
    auto* start = static_cast<char*>(mapped);
    auto offset = reinterpret_cast<std::uintptr_t>(start) % bytes;
    char* block = offset == 0 ? start : start + (bytes - offset);
    if (block > start) munmap(start, static_cast<std::size_t>(block - start));
    if (char* end = block + bytes; end < start + 2 * bytes)
        munmap(end, static_cast<std::size_t>(start + 2 * bytes - end));
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
#else
    return std::aligned_alloc(bytes, bytes);
#endif
}

void unmapBlock(void* block, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    munmap(block, bytes);
#else
    (void)bytes;
    std::free(block);
#endif
}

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
        void* block = mapBlock(kBlockBytes);
        if (!block) {
            --live_;
            throw std::bad_alloc();
        }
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
        unmapBlock(block, kBlockBytes);
    }
}

}  // namespace md
