#pragma once
// Handles that can outlive what they point at. Every object and component carries an anchor, a
// small shared record that says whether its target still lives; a handle reads the anchor before
// it hands out the pointer, so a handle to a destroyed target tests empty instead of dangling.
// Single-threaded: handles belong to the main loop.
//
// Dereferencing an empty handle (`->` or `*`) is a fault in the code or the content. Debug and
// sanitizer builds stop at once and name the handle's type and the function that did it; release
// builds (NDEBUG) skip the test and keep the plain pointer's speed.
#include <cstdint>
#include <typeinfo>

namespace md {

struct Anchor {
    bool alive = true;
    uint32_t refs = 1;  // the target's own reference plus one per handle
};

inline void retain(Anchor* a) {
    if (a) ++a->refs;
}
// Out of line on purpose: inlined into the many copies of a handle, g++ 12 at -O3 cannot see that
// the count stays above zero until the last release and warns of a use after free.
void release(Anchor* a);

// Writes which empty handle was dereferenced and where, then aborts.
[[noreturn]] void emptyHandleDereferenced(const std::type_info& type);

// Base of everything a handle can point at.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() {
        if (anchor_) {
            anchor_->alive = false;
            release(anchor_);
        }
    }
    Anchor* anchor() const {
        if (!anchor_) anchor_ = new Anchor;
        return anchor_;
    }

private:
    mutable Anchor* anchor_ = nullptr;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), anchor_(target ? target->anchor() : nullptr) { retain(anchor_); }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}
    Handle(const Handle& o) : ptr_(o.ptr_), anchor_(o.anchor_) { retain(anchor_); }
    Handle(Handle&& o) noexcept : ptr_(o.ptr_), anchor_(o.anchor_) {
        o.ptr_ = nullptr;
        o.anchor_ = nullptr;
    }
    Handle& operator=(const Handle& o) {
        if (this != &o) {
            retain(o.anchor_);
            release(anchor_);
            ptr_ = o.ptr_;
            anchor_ = o.anchor_;
        }
        return *this;
    }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            release(anchor_);
            ptr_ = o.ptr_;
            anchor_ = o.anchor_;
            o.ptr_ = nullptr;
            o.anchor_ = nullptr;
        }
        return *this;
    }
    ~Handle() { release(anchor_); }

    T* get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

private:
    T* checked() const {
        T* target = get();
#ifndef NDEBUG
        if (!target) emptyHandleDereferenced(typeid(T));
#endif
        return target;
    }

    T* ptr_ = nullptr;
    Anchor* anchor_ = nullptr;
};

}  // namespace md
