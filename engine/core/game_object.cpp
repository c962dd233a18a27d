/*
 * Keeps the object tree and its component lists, and tells the engine's lifecycle when a change
 * affects the running scene. Changes to an object not yet in the scene only update its own fields,
 * which lets a loader build whole trees through the quiet methods without running hooks. Parent
 * links and child lists must agree, since paths, root lookups and the active state depend on them.
 */
#include "engine/core/game_object.h"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, while the object itself is still whole.
    children_.clear();
    components_.clear();
}

// Layers stay within 0 to 31: -3 becomes 0 and 40 becomes 31.
void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!inScene_) return;
    // Under an inactive parent the new flag is only stored, because the object's state in the
    // hierarchy does not change until the parent's does.
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (!parentActive) return;
    if (active) engine_.lifecycle().activated(*this);
    else engine_.lifecycle().deactivated(*this);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // cannot go under its own child
    engine_.lifecycle().reparent(*this, newParent, keepWorld);
}

void GameObject::addChildQuietly(std::unique_ptr<GameObject> child) {
    child->setParentLink(this);
    children_.push_back(std::move(child));
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // Takes the first child of that name and never backtracks: if two children are called
        // "Panel" and only the second holds "Button", "Panel/Button" gives null. An empty path
        // returns this object.
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

std::string GameObject::dumpPathSegment() const {
    const auto& siblings = parent_ ? parent_->children_ : engine_.roots();
    int earlier = 0;
    for (const auto& s : siblings) {
        // Counts same-named siblings before this one: the third "Door" finds two earlier and
        // becomes "Door#3".
        if (s.get() == this) return earlier == 0 ? name_ : name_ + '#' + std::to_string(earlier + 1);
        if (s && s->name_ == name_) ++earlier;
    }
    return name_;  // not in the scene (being built)
}

std::string GameObject::dumpPath() const {
    return parent_ ? parent_->dumpPath() + "/" + dumpPathSegment() : dumpPathSegment();
}

bool GameObject::persistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

Component& GameObject::attach(std::unique_ptr<Component> component, const std::type_info& type) {
    // The lookup comes before anything is stored, so an unregistered class throws and leaves the
    // object unchanged.
    const ClassInfo* info = engine_.registry().find(type);
    if (!info) throw std::logic_error(std::string("component class not registered: ") + type.name());
    Component& c = attachQuietly(std::move(component), *info);
    if (inScene_) engine_.lifecycle().attached(*this, c);
    return c;
}

Component& GameObject::attachQuietly(std::unique_ptr<Component> component, const ClassInfo& info) {
    // The per-frame passes call a class's own hooks for the components its record names.
    if (std::type_index(typeid(*component)) != info.type)
        throw std::logic_error("component attached under the record of another class: " + info.name);
    component->object_ = this;
    // Only the record's address is kept, so the record must outlive the component.
    component->class_ = &info;
    components_.push_back(std::move(component));
    return *components_.back();
}

}  // namespace md
