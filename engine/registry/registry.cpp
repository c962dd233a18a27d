#include "engine/registry/registry.h"

#include <stdexcept>

namespace md {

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
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> out;
    for (auto& f : fields) out.push_back(f.name);
    return out;
}

std::vector<std::string> ClassInfo::opNames() const {
    std::vector<std::string> out;
    for (auto& o : ops) out.push_back(o.name);
    return out;
}

ClassInfo& Registry::insert(std::unique_ptr<ClassInfo> info) {
    if (byName_.count(info->name)) throw std::logic_error("class registered twice: " + info->name);
    ClassInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    classes_.push_back(std::move(info));
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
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

std::string opNameFor(const ClassInfo& info, void (*thunk)(Component&, const Arg&)) {
    for (auto& o : info.ops)
        if (o.call == thunk) return o.name;
    return {};
}

}  // namespace md
