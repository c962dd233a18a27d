/*
 * Stores class descriptions and looks them up by name or by C++ type. classes_ owns them in
 * registration order, while the two maps hold plain pointers to the same objects. A base class
 * must be registered before the classes that inherit from it, because Reflector::inherit() looks
 * the base up here and adds nothing when it is absent.
 */
#include "engine/registry/registry.h"

#include <algorithm>
#include <stdexcept>

namespace md {
namespace {

// The first entry of a class's fields or operations that `match` accepts, or nullptr.
template <class Info, class Match>
const Info* firstOf(const std::vector<Info>& list, Match&& match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    return it == list.end() ? nullptr : &*it;
}

// The names of a class's fields or operations, in registration order.
template <class Info>
std::vector<std::string> namesOf(const std::vector<Info>& list) {
    std::vector<std::string> out;
    for (auto& i : list) out.push_back(i.name);
    return out;
}

}  // namespace

const char* paramKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::None: return "no argument";
        case ParamKind::Bool: return "bool";
        case ParamKind::Int: return "int";
        case ParamKind::Float: return "float";
        case ParamKind::String: return "string";
        case ParamKind::Object: return "object";
    }
    return "?";
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    return firstOf(fields, [&](const FieldInfo& f) { return f.name == n; });
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    return firstOf(ops, [&](const OpInfo& o) { return o.name == n; });
}

std::vector<std::string> ClassInfo::fieldNames() const { return namesOf(fields); }

std::vector<std::string> ClassInfo::opNames() const { return namesOf(ops); }

// Registry::add() calls this before T::reflect(), so an operation taking a pointer to its own
// class can already find it. The returned reference stays valid as classes are added, because the
// vector holds pointers and not the objects themselves.
ClassInfo& Registry::insert(std::unique_ptr<ClassInfo> info) {
    // Thrown before any container changes, so the registry stays as it was.
    if (byName_.count(info->name)) throw std::logic_error("class registered twice: " + info->name);
    ClassInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    classes_.push_back(std::move(info));
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    // The map's std::less<> allows a search by string_view without building a string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(const std::type_info& type) const { return find(std::type_index(type)); }

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void Registry::addProjectCheck(std::string section, ProjectSectionCheck check) {
    projectChecks_.emplace_back(std::move(section), check);
}

std::vector<std::string> Registry::classNames() const {
    std::vector<std::string> out;
    for (auto& c : classes_) out.push_back(c->name);
    return out;
}

void Registry::resetClassWideState() const {
    for (auto& c : classes_)
        for (auto reset : c->resets) reset();
}

// The thunk's address identifies the operation. Entries copied by inherit() keep the base class's
// thunk, so an inherited operation is found in the derived class's list too. The result is empty
// when nothing matches.
std::string opNameFor(const ClassInfo& info, void (*thunk)(Component&, const Arg&)) {
    const OpInfo* op = firstOf(info.ops, [&](const OpInfo& o) { return o.call == thunk; });
    return op ? op->name : std::string();
}

}  // namespace md
