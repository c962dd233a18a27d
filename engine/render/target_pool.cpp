/*
 * Lends out render targets by exact size and registers each with the texture store, so a borrowed
 * one also has a texture id. A slot stays taken until the end of the frame, when all become free
 * again and the long idle ones are dropped. The store must outlive the pool, whose destructor
 * still calls it.
 */
#include "engine/render/target_pool.h"

#include <algorithm>

namespace md {
namespace {

// A size that stops being used (a screenshot's, an effect that was switched off) is freed after
// this many frames.
constexpr int kKeepIdleFrames = 120;

}  // namespace

TargetPool::~TargetPool() {
    for (auto& s : slots_) textures_.remove(s.texture.id);
}

TargetPool::Borrowed TargetPool::borrow(int width, int height) {
    for (auto& s : slots_)
        if (!s.inUse && s.target->width() == width && s.target->height() == height) {
            s.inUse = true;
            s.idleFrames = 0;
            return {s.target.get(), s.texture};
        }
    auto target = RenderTarget::create(gl_, width, height, true);
    if (!target) return {};
    Slot s;
    s.texture = textures_.add(*target);
    s.target = std::move(target);
    s.inUse = true;
    slots_.push_back(std::move(s));
    return {slots_.back().target.get(), slots_.back().texture};
}

void TargetPool::endFrame() {
    for (auto& s : slots_) {
        if (!s.inUse) ++s.idleFrames;
        s.inUse = false;
    }
    auto stale = std::remove_if(slots_.begin(), slots_.end(), [this](Slot& s) {
        // A slot last borrowed in frame 0 counts 1 at the end of frame 1 and 121 at the end of
        // frame 121, when it goes.
        if (s.idleFrames <= kKeepIdleFrames) return false;
        textures_.remove(s.texture.id);
        return true;
    });
    slots_.erase(stale, slots_.end());
}

}  // namespace md
