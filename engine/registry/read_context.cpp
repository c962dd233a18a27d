/*
 * Scopes grow and cut back one shared path string, and errors, deferred references and placement
 * notes each copy it as it stands at the call. A deferred reference also keeps the resolver set at
 * that moment, so the resolver must be in place before the references of its scope are read.
 * Resolving later puts each reference's own path back, so errors raised then still name the place
 * where it was written.
 */
#include "engine/registry/read_context.h"

#include <charconv>

#include "engine/core/game_object.h"

namespace md {

ReadContext::ReadContext(std::string file, const Registry& registry, Engine* engine)
    : file_(std::move(file)), registry_(registry), engine_(engine) {}

// At "objects[3]" the key "name" gives "objects[3].name", and the stored length 10 lets the
// destructor cut it back.
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key) : ctx_(ctx), previous_(ctx.path_.size()) {
    if (!ctx.path_.empty()) ctx.path_ += '.';
    ctx.path_ += key;
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index) : ctx_(ctx), previous_(ctx.path_.size()) {
    // Written in place: a path is pushed for every item of every list a file holds.
    char digits[24];
    // No terminator is written, so the append below needs the end pointer.
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    ctx.path_ += '[';
    ctx.path_.append(digits, end);
    ctx.path_ += ']';
}

// Cuts by length, so nested scopes must end in reverse order.
ReadContext::Scope::~Scope() { ctx_.path_.resize(previous_); }

void ReadContext::error(const std::string& message) { errors_.push_back({file_, path_, message}); }

void ReadContext::errorAt(const std::string& path, const std::string& message) {
    errors_.push_back({file_, path, message});
}

void ReadContext::deferObject(const nlohmann::json& ref, std::function<void(GameObject*, ReadContext&)> assign) {
    // An empty reference is assigned at once, not queued.
    if (ref.is_null() || (ref.is_string() && ref.get<std::string>().empty())) {
        assign(nullptr, *this);
        return;
    }
    if (!ref.is_string()) {
        error("expected the id, path or name of an object (a string) or null, got " + std::string(ref.type_name()));
        return;
    }
    // Must come before the append: the text's size is still this path's start.
    deferred_.push_back({ref.get<std::string>(), deferredPaths_.size(), path_.size(), resolver_, std::move(assign)});
    deferredPaths_ += path_;
}

std::shared_ptr<const Template> ReadContext::findTemplate(const std::string& name) {
    // A finder that returns nothing has reported why, as `problem` or as errors of its own.
    std::string problem = templateFinder_ ? "" : "no templates are available here";
    std::shared_ptr<const Template> t = templateFinder_ ? templateFinder_(name, problem) : nullptr;
    if (!t && !problem.empty()) error(problem);
    return t;
}

void ReadContext::notePlaced(const void* objectOrComponent) {
    placed_.push_back({objectOrComponent, placedText_.size(), path_.size()});
    placedText_ += path_;
}

std::string ReadContext::placedPath(const void* objectOrComponent) const {
    // Indexes only notes added since the last lookup; a later note of the same pointer overwrites
    // the earlier.
    for (; placedIndexed_ < placed_.size(); ++placedIndexed_)
        placedIndex_[placed_[placedIndexed_].what] = placedIndexed_;
    auto it = placedIndex_.find(objectOrComponent);
    if (it == placedIndex_.end()) return {};
    const Placed& p = placed_[it->second];
    return placedText_.substr(p.begin, p.length);
}

void ReadContext::resolveDeferred() {
    std::string saved = path_;
    // Resolving may defer nothing new, but iterate by index in case an assignment does.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out because an assignment that defers may reallocate the list.
        Deferred d = std::move(deferred_[i]);
        path_.assign(deferredPaths_, d.pathBegin, d.pathLength);  // the reference's path while it is resolved
        std::string problem;
        GameObject* o = d.resolver ? d.resolver(d.ref, problem) : nullptr;
        if (!o) {
            error(problem.empty() ? "no object \"" + d.ref + "\"" : problem);
            // The assignment is never called for an unresolved reference.
            continue;
        }
        d.assign(o, *this);
    }
    deferred_.clear();
    deferredPaths_.clear();
    path_ = saved;
}

}  // namespace md
