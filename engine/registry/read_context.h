#pragma once
// What a field reader needs while a scene file is turned into objects: where in the file it is
// (for messages), where to put errors, and a way to ask for object references to be resolved
// once every object of the file exists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/registry/content_error.h"

namespace md {

class GameObject;
class Engine;
class Registry;
struct Template;

class ReadContext {
public:
    using ObjectResolver = std::function<GameObject*(const std::string& ref, std::string& problem)>;
    using TemplateFinder =
        std::function<std::shared_ptr<const Template>(const std::string& name, std::string& problem)>;

    ReadContext(std::string file, const Registry& registry, Engine* engine);

    const Registry& registry() const { return registry_; }
    Engine* engine() const { return engine_; }
    const std::string& file() const { return file_; }

    // JSON path bookkeeping: push a key or an index while reading below it.
    class Scope {
    public:
        // A view, so that a key written as a literal makes no string of its own.
        Scope(ReadContext& ctx, std::string_view key);
        Scope(ReadContext& ctx, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
        size_t previous_;
    };
    const std::string& path() const { return path_; }

    void error(const std::string& message);
    void errorAt(const std::string& path, const std::string& message);
    const std::vector<ContentError>& errors() const { return errors_; }
    bool failed() const { return !errors_.empty(); }

    // Asks for `ref` (an object id, path or unique name) to be resolved after the whole file is
    // built; `assign` gets the object, or nullptr for an empty reference.
    void deferObject(const nlohmann::json& ref, std::function<void(GameObject*, ReadContext&)> assign);
    std::shared_ptr<const Template> findTemplate(const std::string& name);

    // References are resolved in the scope they were written in: a template's own objects first.
    void setObjectResolver(ObjectResolver r) { resolver_ = std::move(r); }
    const ObjectResolver& objectResolver() const { return resolver_; }
    void setTemplateFinder(TemplateFinder f) { templateFinder_ = std::move(f); }
    // Resolves every deferred reference, in the order they were asked for.
    void resolveDeferred();

    // Where in this file an object or a component was last configured, for the checks that
    // run once the file is built; "" for one this file never names (a part of a template left
    // as it is).
    void notePlaced(const void* objectOrComponent);
    std::string placedPath(const void* objectOrComponent) const;

private:
    struct Deferred {
        std::string ref;
        size_t pathBegin;  // where the reference was written, in deferredPaths_
        size_t pathLength;
        ObjectResolver resolver;  // the scope the reference was written in
        std::function<void(GameObject*, ReadContext&)> assign;
    };

    std::string file_;
    const Registry& registry_;
    Engine* engine_;
    std::string path_;
    std::vector<ContentError> errors_;
    std::vector<Deferred> deferred_;
    std::string deferredPaths_;  // end to end: a string of its own for each would be a heap block each
    // Every object and component of a file is noted, and looked up only to report a problem: the
    // paths are kept end to end in one string, indexed by the first lookup.
    struct Placed {
        const void* what;
        size_t begin;
        size_t length;
    };
    std::vector<Placed> placed_;
    std::string placedText_;
    mutable std::unordered_map<const void*, size_t> placedIndex_;  // the last note of each
    mutable size_t placedIndexed_ = 0;                             // notes in the index so far
    ObjectResolver resolver_;
    TemplateFinder templateFinder_;
};

}  // namespace md
