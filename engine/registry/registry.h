#pragma once
// The registry: every script class, registered once with its name, its scene-settable fields and
// its public operations (no argument, or one bool, int, float, string or object reference). Scene
// loading, events, delayed calls by name and the state dump all work from this one list.
//
//   static void reflect(Reflector<TimedEvent>& r) {
//       r.field<&TimedEvent::waitTime>("waitTime")
//        .field<&TimedEvent::triggerEvent>("triggerEvent")
//        .op<&TimedEvent::Fire>("Fire");
//   }
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/registry/arg.h"
#include "engine/registry/codec.h"
#include "engine/registry/custom_events.h"
#include "engine/registry/template_ref.h"
#include "engine/routine/routine.h"

namespace md {

enum Hook : unsigned { kFixedUpdate = 1u << 0, kUpdate = 1u << 1, kLateUpdate = 1u << 2 };

// The upper end of a range that has none ("0 or more").
inline constexpr double kNoLimit = 3.4e38;

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool sceneSettable = true;  // false for state the code keeps; still shown in the dump
    void (*read)(Component&, const nlohmann::json&, ReadContext&) = nullptr;
    nlohmann::json (*write)(const Component&) = nullptr;
    // For a reference (object, component, template): whether it names nothing.
    bool (*isEmpty)(const Component&) = nullptr;
    // The code uses the reference without testing it: a scene that leaves it empty is refused.
    bool required = false;
    // The values the field's meaning allows (a count, a duration), checked when a scene sets it.
    std::optional<std::pair<double, double>> range;
};

// A component a class cannot work without, found when it is created or at its first frame.
enum class PartnerPlace { OwnObject, Scene };
struct PartnerInfo {
    std::type_index type = typeid(void);
    PartnerPlace place = PartnerPlace::OwnObject;
};

struct OpInfo {
    std::string name;
    ParamKind param = ParamKind::None;
    const ClassInfo* paramClass = nullptr;  // the parameter is a component of this class
    std::string paramTypeName;
    void (*call)(Component&, const Arg&) = nullptr;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)(SlotPool* pool) = nullptr;  // null for abstract classes
    bool (*isInstance)(const Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    unsigned hooks = 0;
    // For each per-frame hook (fixed update, update, late update): calls the hook of the members
    // of a hook list from `first` on while they are of this class, holes skipped, and returns
    // where it stopped. The call names the class's own override, so the compiler inlines it into
    // the loop instead of dispatching through the virtual table once per behaviour.
    using RunHook = size_t (*)(const std::vector<Component*>& items, size_t first, size_t end);
    RunHook runHook[3] = {nullptr, nullptr, nullptr};
    std::vector<void (*)()> resets;
    // A check of the whole configuration, run once a scene file is built and its references are
    // resolved: returns what is wrong with the component as set, or "" when nothing is.
    std::string (*validate)(const Component&) = nullptr;
    // A check only the content checker runs (`missiondrive --check-content`): rules a scene must
    // meet before it ships, though a scene that breaks them still loads (a table not yet complete).
    // Each problem with its JSON path inside the component ("list[3].kind"; "" for the component).
    std::vector<std::pair<std::string, std::string>> (*shipCheck)(const Component&) = nullptr;
    std::vector<PartnerInfo> partners;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> opNames() const;
};

template <class T>
class Reflector;

class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers T under `name`, with what T::reflect (when T has one) declares.
    template <class T>
    ClassInfo& add(std::string name);

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(const std::type_info& type) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const {
        return find(typeid(T));
    }
    std::vector<std::string> classNames() const;

    // Puts every class-wide field of every registered class back to its value at program start.
    void resetClassWideState() const;

    // A check of one section of the project file (build.json) that the game reads itself, run by
    // the content checker: returns the problems, each with its JSON path from the file's top
    // ("ads.admobAppId"). The section may be absent (null).
    using ProjectSectionCheck = std::vector<ContentError> (*)(const nlohmann::json& section);
    void addProjectCheck(std::string section, ProjectSectionCheck check);
    const std::vector<std::pair<std::string, ProjectSectionCheck>>& projectChecks() const { return projectChecks_; }

private:
    ClassInfo& insert(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::map<std::string, ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    std::vector<std::pair<std::string, ProjectSectionCheck>> projectChecks_;
};

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class F>
struct FunctionTraits;
template <class C, class R>
struct FunctionTraits<R (C::*)()> {
    using Class = C;
    using Result = R;
    using Param = void;
    static constexpr bool isStatic = false;
};
template <class C, class R, class P>
struct FunctionTraits<R (C::*)(P)> {
    using Class = C;
    using Result = R;
    using Param = P;
    static constexpr bool isStatic = false;
};
template <class R>
struct FunctionTraits<R (*)()> {
    using Class = void;
    using Result = R;
    using Param = void;
    static constexpr bool isStatic = true;
};
template <class R, class P>
struct FunctionTraits<R (*)(P)> {
    using Class = void;
    using Result = R;
    using Param = P;
    static constexpr bool isStatic = true;
};

template <class P>
using Bare = std::remove_cvref_t<P>;

template <class P>
constexpr ParamKind paramKindOf() {
    using B = Bare<P>;
    if constexpr (std::is_void_v<P>) return ParamKind::None;
    else if constexpr (std::is_same_v<B, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<B, int>) return ParamKind::Int;
    else if constexpr (std::is_same_v<B, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<B, std::string>) return ParamKind::String;
    else return ParamKind::Object;
}

template <class B>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

// What an object-reference parameter points at: GameObject, or a component class.
template <class B>
struct TargetOf : IsHandle<B> {};
template <class T>
struct TargetOf<T*> {
    using Target = T;
};
template <class P>
using ObjectTarget = typename TargetOf<Bare<P>>::Target;

template <class P>
P convertArg(const Arg& a) {
    using B = Bare<P>;
    if constexpr (std::is_same_v<B, bool>) return std::get<bool>(a);
    else if constexpr (std::is_same_v<B, int>) return std::get<int>(a);
    else if constexpr (std::is_same_v<B, float>) return std::get<float>(a);
    else if constexpr (std::is_same_v<B, std::string>) return std::get<std::string>(a);
    else {
        using Target = ObjectTarget<P>;
        GameObject* o = std::holds_alternative<Handle<GameObject>>(a) ? std::get<Handle<GameObject>>(a).get() : nullptr;
        Target* t = nullptr;
        if constexpr (std::is_same_v<Target, GameObject>) t = o;
        else t = o ? o->get<Target>() : nullptr;
        if constexpr (std::is_pointer_v<B>) return t;
        else return B(t);
    }
}

template <class F>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<Handle<T>> : std::true_type {};
template <>
struct IsReference<TemplateRef> : std::true_type {};

template <class T>
concept HasReflect = requires(Reflector<T>& r) {
    T::reflect(r);
};

// A class's ClassInfo::runHook for hook number H (0 fixed update, 1 update, 2 late update). Only
// components whose class record is T's are called, and a component's record is always that of
// its own class (GameObject::attach), so naming T's override calls what the virtual call would.
// How many turns ahead a hook pass fetches a behaviour, and then its object (Component::prefetch).
inline constexpr size_t kHookBehaviourAhead = 32;
inline constexpr size_t kHookObjectAhead = 16;

// One member's hook, called by name so that T's override is inlined into the class's loop.
template <class T, int H>
[[gnu::always_inline]] inline void callHookOf(Component* c) {
    if constexpr (std::is_abstract_v<T>) {
        if constexpr (H == 0) c->fixedUpdate();
        else if constexpr (H == 1) c->update();
        else c->lateUpdate();
    } else {
        T* t = static_cast<T*>(c);
        if constexpr (H == 0) t->T::fixedUpdate();
        else if constexpr (H == 1) t->T::update();
        else t->T::lateUpdate();
    }
}

// Calls members from `first` while they are of the first one's class, and returns where the run
// ended. Each turn reads its member afresh: a hook may add members (the list may move) or remove
// some (their places go null). While the look-ahead stays inside the run's end, the loop fetches
// ahead without checking the bound each turn; the last stretch runs without fetching.
template <class T, int H>
size_t runHookOf(const std::vector<Component*>& items, size_t first, size_t end) {
    const ClassInfo* cls = &items[first]->classInfo();
    size_t i = first;
    const size_t fetchUntil = end > kHookBehaviourAhead ? end - kHookBehaviourAhead : 0;
    for (; i < fetchUntil; ++i) {
        Component* const* at = items.data() + i;
        Component::prefetchAt(at[kHookBehaviourAhead]);
        if (const Component* ahead = at[kHookObjectAhead]) ahead->prefetchObject();
        Component* c = *at;
        if (!c) continue;
        if (&c->classInfo() != cls) return i;
        callHookOf<T, H>(c);
    }
    for (; i < end; ++i) {
        Component* c = items[i];
        if (!c) continue;
        if (&c->classInfo() != cls) return i;
        callHookOf<T, H>(c);
    }
    return i;
}

template <class T>
unsigned hookMaskOf() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kLateUpdate;
    return m;
}

}  // namespace detail

template <class T>
class Reflector {
public:
    Reflector(ClassInfo& info, const Registry& registry) : info_(info), registry_(registry) {}

    // A field the scene may set; it also appears in the dump.
    template <auto M>
    Reflector& field(const char* name) {
        return addField<M>(name, true);
    }
    // State the code keeps: shown in the dump, refused in a scene file.
    template <auto M>
    Reflector& state(const char* name) {
        return addField<M>(name, false);
    }

    // Marks the field declared last as a reference the code uses without testing it: a scene
    // that leaves it empty is refused when it loads (and by the content check).
    Reflector& required() {
        if (info_.fields.empty() || !info_.fields.back().isEmpty)
            throw std::logic_error(info_.name + ": required() follows a reference field");
        info_.fields.back().required = true;
        return *this;
    }

    // A component of class P that this class finds when it is created or at its first frame and
    // cannot work without: on its own object, or anywhere in the scene (on an object active when
    // the scene loads, since a find by type sees only those).
    template <class P>
    Reflector& needs(PartnerPlace place) {
        static_assert(std::is_base_of_v<Component, P>);
        info_.partners.push_back({typeid(P), place});
        return *this;
    }

    // A public operation: a member function or a class-wide (static) function with no parameter
    // or one bool, int, float, std::string, GameObject*, Handle<GameObject>, a component pointer
    // or handle. An operation that returns a Routine is started as a routine under its name.
    template <auto F>
    Reflector& op(const char* name) {
        using Traits = detail::FunctionTraits<decltype(F)>;
        using P = typename Traits::Param;
        OpInfo o;
        o.name = name;
        o.param = detail::paramKindOf<P>();
        if constexpr (detail::paramKindOf<P>() == ParamKind::Object) {
            using Target = detail::ObjectTarget<P>;
            if constexpr (!std::is_same_v<Target, GameObject>) {
                o.paramClass = registry_.find(typeid(Target));
                o.paramTypeName = o.paramClass ? o.paramClass->name : "component";
            } else {
                o.paramTypeName = "object";
            }
        } else {
            o.paramTypeName = paramKindName(o.param);
        }
        o.call = &callThunk<F>;
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // Limits the field declared just before to [min, max], for a number whose meaning has a range
    // (a count or a duration is 0 or more): a scene value outside it is a content error.
    Reflector& range(double min, double max) {
        info_.fields.back().range = std::make_pair(min, max);
        return *this;
    }

    // How to put the class's class-wide fields back to their start values.
    Reflector& classWide(void (*reset)()) {
        info_.resets.push_back(reset);
        return *this;
    }

    // A check the scene loader runs on each component of the class once the file is built:
    // `F` is a const member function returning what is wrong ("" when nothing is). A problem is
    // a content error at the component's place in the file, and the scene is not loaded.
    template <auto F>
    Reflector& validate() {
        info_.validate = [](const Component& c) -> std::string { return (static_cast<const T&>(c).*F)(); };
        return *this;
    }

    // A check the content checker runs on each component of the class, beside `validate`'s: a
    // problem is reported like a content error, but the scene still loads in the game.
    // `F` returns each problem with its JSON path inside the component.
    template <auto F>
    Reflector& shipCheck() {
        info_.shipCheck = [](const Component& c) { return (static_cast<const T&>(c).*F)(); };
        return *this;
    }

    // Takes the fields and operations of an already registered base class.
    template <class Base>
    Reflector& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        if (const ClassInfo* b = registry_.find(typeid(Base))) {
            info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
            info_.ops.insert(info_.ops.begin(), b->ops.begin(), b->ops.end());
        }
        return *this;
    }

private:
    template <auto M>
    Reflector& addField(const char* name, bool settable) {
        using Traits = detail::MemberTraits<decltype(M)>;
        using F = typename Traits::Type;
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<F>::name();
        f.sceneSettable = settable;
        f.read = [](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            Codec<F>::read(static_cast<T&>(c).*M, j, ctx);
        };
        f.write = [](const Component& c) -> nlohmann::json { return Codec<F>::write(static_cast<const T&>(c).*M); };
        if constexpr (detail::IsReference<F>::value)
            f.isEmpty = [](const Component& c) { return !static_cast<bool>(static_cast<const T&>(c).*M); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <auto F>
    static void callThunk(Component& c, const Arg& a) {
        using Traits = detail::FunctionTraits<decltype(F)>;
        using P = typename Traits::Param;
        using R = typename Traits::Result;
        auto run = [&]() -> R {
            if constexpr (Traits::isStatic) {
                if constexpr (std::is_void_v<P>) return F();
                else return F(detail::convertArg<P>(a));
            } else {
                auto& self = static_cast<typename Traits::Class&>(c);
                if constexpr (std::is_void_v<P>) return (self.*F)();
                else return (self.*F)(detail::convertArg<P>(a));
            }
        };
        if constexpr (std::is_same_v<R, Routine>) {
            c.startRoutine(routineNameOf<F>(c), run());
        } else {
            run();
        }
    }

    template <auto F>
    static std::string routineNameOf(const Component& c);

    ClassInfo& info_;
    const Registry& registry_;
};

// Puts class-wide fields back to their value-initialised start (empty handles and strings, false,
// 0), so that a class states its start values once: in its reset, not again beside each field.
template <class... F>
void resetToStart(F&... fields) {
    ((fields = F{}), ...);
}

// The name an operation was registered under, used as the name of the routine it starts.
std::string opNameFor(const ClassInfo& info, void (*thunk)(Component&, const Arg&));

template <class T>
template <auto F>
std::string Reflector<T>::routineNameOf(const Component& c) {
    return opNameFor(c.classInfo(), &callThunk<F>);
}

template <class T>
ClassInfo& Registry::add(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [](SlotPool* pool) -> std::unique_ptr<Component> { return makeComponent<T>(pool); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->hooks = detail::hookMaskOf<T>();
    info->runHook[0] = &detail::runHookOf<T, 0>;
    info->runHook[1] = &detail::runHookOf<T, 1>;
    info->runHook[2] = &detail::runHookOf<T, 2>;
    ClassInfo& ref = insert(std::move(info));
    if constexpr (detail::HasReflect<T>) {
        Reflector<T> r(ref, *this);
        T::reflect(r);
    }
    return ref;
}

}  // namespace md
