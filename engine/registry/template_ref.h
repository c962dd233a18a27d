#pragma once
// A named object template (content/templates/<Name>.json) that scripts create copies of.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace md {

struct Template {
    std::string name;
    std::string file;
    nlohmann::json root;  // one object tree, already checked
};

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> t) : template_(std::move(t)) {}
    const Template* get() const { return template_.get(); }
    explicit operator bool() const { return template_ != nullptr; }
    const std::string& name() const;

private:
    std::shared_ptr<const Template> template_;
};

}  // namespace md
