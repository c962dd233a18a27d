#pragma once
// A scene object: name, tag, layer, its own active flag, a transform, child objects and
// components. Objects are owned by their parent (or, at the top, by the engine); scripts keep
// `Handle`s to them, never raw pointers past the current call.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace md {

class Engine;

class GameObject : public Tracked {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    GameObject& root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under `newParent` (nullptr: to the top of the scene), keeping its world
    // placement unless `keepWorld` is false.
    void setParent(GameObject* newParent, bool keepWorld = true);
    // A child by name, or a path of names ("Panel/Button"); inactive children are found too.
    GameObject* findChild(std::string_view path) const;
    // The chain of names from the top of the scene, joined by '/'.
    std::string path() const;
    // The same, telling siblings of one name apart as the state dump's `uniquePath` does: the
    // second and later siblings named N are "N#2", "N#3", ... in sibling order; the first keeps
    // the plain name.
    std::string dumpPath() const;
    // This object's own part of `dumpPath`.
    std::string dumpPathSegment() const;
    bool persistent() const;
    bool destroyRequested() const { return destroyRequested_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T in this object and its children, depth first; inactive children only when asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (T* t = get<T>()) return t;
        for (auto& child : children_) {
            if (!includeInactive && !child->activeInHierarchy()) continue;
            if (T* t = child->getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect(out, includeInactive);
        return out;
    }
    template <class T>
    T* getInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }

    // Adds a component; its awake and onEnable run at once when the object is active.
    template <class T>
    T& addComponent() {
        auto owned = makeComponent<T>(componentPoolOf(engine_));
        T& ref = *owned;
        attach(std::move(owned), typeid(T));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component, const std::type_info& type);
    // Attach without running any hook; the scene loader uses them while it builds objects.
    Component& attachQuietly(std::unique_ptr<Component> component, const ClassInfo& info);
    void addChildQuietly(std::unique_ptr<GameObject> child);
    // Room for as many more, when a reader knows how many a file lists.
    void reserveComponents(size_t more) { components_.reserve(components_.size() + more); }
    void reserveChildren(size_t more) { children_.reserve(children_.size() + more); }

private:
    friend class Engine;
    friend class Lifecycle;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_)
            if (includeInactive || child->activeInHierarchy()) child->collect(out, includeInactive);
    }

    // The one way the parent changes, so the transform's shortcut to its parent stays true.
    void setParentLink(GameObject* parent) {
        parent_ = parent;
        transform_.parent_ = parent ? &parent->transform_ : nullptr;
        ++transform_.changes_;
    }

    Engine& engine_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the scene
    bool inScene_ = false;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;  // set only through setParentLink, which keeps the transform in step
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform(); }

}  // namespace md
