/*
 * Turns the JSON of a scene or template into a tree of game objects, gathering errors as it goes
 * instead of stopping at the first. Objects are read recursively: readObject hands one that names
 * a template to placeTemplate, which builds a fresh copy through buildTemplateCopy, and that calls
 * readObject again for the template's root. A scene and each template copy have their own
 * ReadContext and Scope, so ids and references belong to one of them; references are resolved only
 * once its objects have been read, and components are checked after that. Nested calls share the
 * builder's state: the templates being built, the hierarchy depth and the object count of the
 * current copy.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "engine/registry/codec.h"
#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_json.h"
#include "engine/scene/content_library.h"

namespace md {
namespace {

using json = nlohmann::json;

// A template placed directly in a scene is built at depth 1, so a chain of 16 templates inside
// each other passes and the seventeenth is refused.
constexpr int kMaxTemplateDepth = 16;
// Objects inside objects, templates included: the readers, the transform updates and the
// teardown walk the hierarchy recursively.
constexpr int kMaxHierarchyDepth = 64;
// What one template copy may expand to, nested templates included: a template that places
// another twice, over a few levels, would otherwise make millions of objects.
constexpr size_t kMaxTemplateObjects = 10000;

// Counts a level of the hierarchy for as long as an object is read.
class DepthGuard {
public:
    // Holds the builder's own counter by reference, so the level is given back on whichever return
    // ends readObject, early ones included.
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    // A copy would count down a second time for one count up, and the depth would drift.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// Must name the same keys as kObjectKeySlots. readObject skips checkKeys when the slots know all
// the members, so a key listed only there would pass in a plain object but be reported beside
// "template".
const std::vector<std::string> kObjectKeys = {"name",  "id",    "tag",        "layer",    "active",   "position",
                                              "euler", "scale", "components", "children", "template", "overrides"};
// An override changes an object that exists already, so "id", "template" and "overrides" are not
// among its keys and are reported as unknown.
const std::vector<std::string> kOverrideKeys = {"path",     "name",  "tag",   "layer",      "active",
                                                "position", "euler", "scale", "components", "children"};

// Reports every key of `j` that is not allowed, at the path of that key, and goes on to the next.
// `j` must be an object; the callers test that first.
void checkKeys(const json& j, const std::vector<std::string>& allowed, ReadContext& ctx, const char* what) {
    for (auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        ReadContext::Scope s(ctx, key);
        ctx.error(unknownNameMessage(what, key, allowed));
    }
}

// Cuts the zeros std::to_string adds: 0.5 becomes "0.500000" and then "0.5"; 100 becomes
// "100.000000", then "100.", then "100". The decimal point stops the trimming before it reaches
// the zeros of the whole part.
std::string rangeNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Needs f.range to be set. Both ends are allowed values. For an array each number in it is tested,
// so [0.5, 2] against 0 to 1 gives one error that shows the whole array; anything that is not a
// number is passed over.
void checkRange(const FieldInfo& f, const json& value, ReadContext& ctx) {
    const double min = f.range->first;
    const double max = f.range->second;
    auto outside = [&](const json& n) { return n.is_number() && (n.get<double>() < min || n.get<double>() > max); };
    bool bad = outside(value) || (value.is_array() && std::any_of(value.begin(), value.end(), outside));
    if (!bad) return;
    // A range without an upper end carries kNoLimit as its maximum, which would be meaningless to
    // print, so only the lower end is named.
    std::string allowed = max >= kNoLimit ? " is " + rangeNumber(min) + " or more"
                                          : " goes from " + rangeNumber(min) + " to " + rangeNumber(max);
    ctx.error(f.name + allowed + ", got " + value.dump());
}

// The member `key` of an object, or nullptr: one lookup where contains() and [] make two, and
// a scene has a few of them for every object.
const json* member(const json& j, const char* key) {
    // The pointer leads into `j` and is good only as long as `j` lives unchanged.
    auto it = j.find(key);
    return it != j.end() ? &*it : nullptr;
}

// The keys of an object, found in one walk over its members: a lookup a key went down the member
// tree a dozen times an object, and a level places hundreds of copies.
struct ObjectKeys {
    // These point into the JSON that was walked, so it must outlive them. Null means the key was
    // not given; a key given as JSON null has a pointer, and is still read as a value.
    const json* name = nullptr;
    const json* id = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* euler = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* templateName = nullptr;
    const json* overrides = nullptr;
    // Equal to the object's size exactly when it has no unknown key, which lets readObject skip
    // checkKeys.
    size_t known = 0;  // members that are one of the keys above
};

// Where each known key of an object goes.
constexpr std::pair<std::string_view, const json * ObjectKeys::*> kObjectKeySlots[] = {
    {"name", &ObjectKeys::name},
    {"id", &ObjectKeys::id},
    {"tag", &ObjectKeys::tag},
    {"layer", &ObjectKeys::layer},
    {"active", &ObjectKeys::active},
    {"position", &ObjectKeys::position},
    {"euler", &ObjectKeys::euler},
    {"scale", &ObjectKeys::scale},
    {"components", &ObjectKeys::components},
    {"children", &ObjectKeys::children},
    {"template", &ObjectKeys::templateName},
    {"overrides", &ObjectKeys::overrides},
};

// Anything but an object gives no keys and a count of 0.
ObjectKeys objectKeys(const json& j) {
    ObjectKeys k;
    if (!j.is_object()) return k;
    for (const auto& [key, value] : j.get_ref<const json::object_t&>())
        for (const auto& [known, slot] : kObjectKeySlots)
            if (key == known) {
                // The slot is a pointer to a member of ObjectKeys, so one table serves both to
                // recognise a key and to store its value.
                k.*slot = &value;
                ++k.known;
                break;
            }
    return k;
}

// Enters `o` and everything below it under the names they have now; an object renamed or added
// later is not in the map. The recursion is bounded by kMaxHierarchyDepth.
void collectNames(GameObject& o, std::pmr::unordered_multimap<std::string, GameObject*>& names) {
    names.emplace(o.name(), &o);
    for (auto& c : o.children()) collectNames(*c, names);
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, ContentLibrary& content) : engine_(engine), content_(content) {}

// The name, the file's existence and its JSON are checked in that order, and a failure of one ends
// the build with a single error, as the later steps could only repeat it. From buildFromJson on,
// errors are gathered.
SceneBuilder::Result SceneBuilder::buildScene(const std::string& name) {
    std::string nameProblem;
    // Checked before a path is made of it, so that a name such as "../x" is refused and does not
    // lead out of the scenes folder.
    if (!usableFileName(name, nameProblem)) {
        Result r;
        r.errors.push_back({(content_.folder() / "scenes").string(), "", "scene " + nameProblem});
        return r;
    }
    std::filesystem::path file = content_.scenePath(name);
    std::error_code missing;
    // The overload taking an error code does not throw; a path that cannot be examined counts as
    // missing.
    if (content_.folder().empty() || !std::filesystem::exists(file, missing)) {
        Result r;
        r.errors.push_back({file.string(), "", unknownNameMessage("scene", name, content_.sceneFiles())});
        return r;
    }
    std::string problem;
    json j = readJsonFile(file, problem);
    // The problem text decides, not the value: a file holding just "null" parses well to a null
    // value, and buildFromJson then reports that it is not an object.
    if (!problem.empty()) {
        Result r;
        r.errors.push_back({file.string(), "", problem});
        return r;
    }
    Result r = buildFromJson(file.string(), j);
    // json::value() throws when "scene" is not a string, but buildFromJson has reported that case,
    // so the test for no errors has to come first. A file without the key passes, since the
    // default is the name asked for.
    if (r.errors.empty() && j.value("scene", name) != name)
        r.errors.push_back({file.string(), "scene",
                            "the file says it holds scene \"" + j.value("scene", std::string()) +
                                "\"; it must match its file name \"" + name + "\""});
    return r;
}

// Reads all objects first, then resolves references, then validates. A reference may name an
// object further down the file, and a required field holding a reference would look empty before
// it is resolved.
SceneBuilder::Result SceneBuilder::buildFromJson(const std::string& file, const json& scene) {
    Result result;
    // The finder and the resolver set below keep references to this context and to the scope, so
    // both must live until resolveDeferred() has run.
    ReadContext ctx(file, engine_.registry(), &engine_);
    useTemplateFinder(ctx);
    Scope scope;
    useResolverOf(ctx, scope);
    if (!scene.is_object()) {
        ctx.error("expected an object {\"scene\": name, \"objects\": [...]}");
    } else {
        checkKeys(scene, {"scene", "objects"}, ctx, "key");
        // The [] of a const JSON object may only be asked for a key that is there, so contains()
        // goes first.
        if (scene.contains("scene") && !scene["scene"].is_string()) {
            ReadContext::Scope s(ctx, "scene");
            ctx.error("expected the scene's name");
        }
        // By reference: json::value() would copy every object of the scene before reading them.
        static const json kNoObjects = json::array();
        const auto found = scene.find("objects");
        const json& objects = found != scene.end() ? *found : kNoObjects;
        ReadContext::Scope s(ctx, "objects");
        if (!objects.is_array()) {
            ctx.error("expected an array of objects");
        } else {
            scope.roots.reserve(objects.size());
            result.roots.reserve(objects.size());
            scope.rootsByName.reserve(objects.size());
            // An id for each top-level object; a file with fewer wastes only a pointer a bucket.
            scope.ids.reserve(objects.size());
            for (size_t i = 0; i < objects.size(); ++i) {
                ReadContext::Scope item(ctx, i);
                // An object that cannot be read gives null and is left out, and the loop goes on
                // so that the errors of the others are found too.
                if (auto o = readObject(objects[i], ctx, scope, 0)) {
                    // Taken before the move below empties `o`. The object itself stays where it
                    // is, so the raw pointer remains good while result.roots owns it.
                    scope.roots.push_back(o.get());
                    result.roots.push_back(std::move(o));
                }
            }
        }
    }
    ctx.resolveDeferred();
    for (auto& root : result.roots) validateComponents(*root, ctx);
    checkScenePartners(result.roots, ctx);
    result.errors = ctx.errors();
    // The caller gets the whole scene or none of it. The errors were copied just before, since
    // clearing destroys the objects they were found in.
    if (!result.errors.empty()) result.roots.clear();
    return result;
}

// Depth 0 marks a copy that stands alone: buildTemplateCopy then validates its components itself,
// as no scene will do it afterwards.
SceneBuilder::Result SceneBuilder::buildTemplate(const Template& t) {
    Result result;
    if (auto root = buildTemplateCopy(t, result.errors, 0)) result.roots.push_back(std::move(root));
    if (!result.errors.empty()) result.roots.clear();
    return result;
}

// Reads the placement from the template's JSON without building any object. `position` keeps the
// caller's value when the template gives none, while `rotation` is always written. Errors go to a
// local context and are dropped.
void SceneBuilder::templatePlacement(const Template& t, Vec3& position, Quat& rotation) const {
    ReadContext ctx(t.file, engine_.registry(), &engine_);
    if (t.root.contains("position")) Codec<Vec3>::read(position, t.root["position"], ctx);
    Vec3 euler;
    if (t.root.contains("euler")) Codec<Vec3>::read(euler, t.root["euler"], ctx);
    rotation = Quat::euler(euler);
}

// Sets what happens when a field names a template: it is found, tested for a cycle, and built once
// as a trial. The function is stored in `ctx` and refers to it, so `ctx` must stay where it is.
void SceneBuilder::useTemplateFinder(ReadContext& ctx) {
    ctx.setTemplateFinder(
        [this, &ctx](const std::string& name, std::string& problem) -> std::shared_ptr<const Template> {
            auto t = content_.findTemplate(name, problem);
            if (!t) return nullptr;
            // A copy that names its own template (or one that names it back) would make copies
            // without end once a script creates them.
            if (std::string cycle = cycleThrough(name); !cycle.empty()) {
                problem = "templates name each other in a cycle: " + cycle;
                return nullptr;
            }
            // The first time a template is named in a field, build it once to check it, so that
            // its errors show when the scene loads and not when a script creates a copy.
            auto& checked = content_.checkedState(name);
            // The reference stays good while nested trials add states of other templates, since
            // the states sit in a std::map. Only No starts a trial, so Running keeps a nested
            // request for the same name from starting another.
            if (checked == ContentLibrary::Checked::No) {
                checked = ContentLibrary::Checked::Running;
                std::vector<ContentError> errors;
                // A copy of its own: its objects and depth count apart from the copy naming it.
                CountState outer = countState();
                // Needed when the field lies inside a template being built: building_ is not empty
                // then, and buildTemplateCopy would add the trial's objects to the outer copy's
                // count.
                startCount(name);
                hierarchyDepth_ = 0;
                // The copy is destroyed at once; only its errors matter.
                buildTemplateCopy(*t, errors, 0);
                restoreCount(outer);
                // A failed template goes back to No, so another field naming it tries it again and
                // gets the errors at its own path. Yes is kept by the content library, and later
                // builds skip the trial.
                checked = errors.empty() ? ContentLibrary::Checked::Yes : ContentLibrary::Checked::No;
                for (auto& e : errors) ctx.errorAt(ctx.path(), "template \"" + name + "\": " + e.toString());
                if (!errors.empty()) return nullptr;
            }
            return t;
        });
}

void SceneBuilder::useResolverOf(ReadContext& ctx, Scope& scope) {
    ctx.setObjectResolver(
        [this, &scope](const std::string& ref, std::string& problem) { return resolve(scope, ref, problem); });
}

// Tries an id, then a path if there is a '/', then a plain name. An id therefore wins: with one
// object whose id is "Door" and two named "Door", the reference means the first. Must run only
// when the tree is complete, because the indexes below are kept.
GameObject* SceneBuilder::resolve(Scope& scope, const std::string& ref, std::string& problem) {
    if (auto it = scope.ids.find(ref); it != scope.ids.end()) return it->second;
    if (ref.find('/') != std::string::npos) {
        size_t slash = ref.find('/');
        // "Level/Door/Handle" splits into the root "Level" and the rest "Door/Handle". Inside a
        // template the path may also start below the root, so the whole of it is tried there as
        // well.
        std::string top = ref.substr(0, slash);
        std::vector<GameObject*> hits;
        // A template copy has a root or two; a scene can have thousands, found by name through
        // an index instead of a walk over all of them for every reference.
        if (scope.isTemplate)
            for (GameObject* r : scope.roots)
                if (GameObject* o = r->findChild(ref)) hits.push_back(o);
        // Enters only the roots added since the last path was looked up, so no root is in the
        // index twice.
        for (size_t i = scope.rootsIndexed; i < scope.roots.size(); ++i)
            scope.rootsByName.emplace(scope.roots[i]->name(), scope.roots[i]);
        scope.rootsIndexed = scope.roots.size();
        const std::string rest = ref.substr(slash + 1);
        // Roots may share a name, so all of them are tried; a path is accepted only if it leads to
        // a single object in total.
        for (auto [r, end] = scope.rootsByName.equal_range(top); r != end; ++r)
            if (GameObject* o = r->second->findChild(rest)) hits.push_back(o);
        if (hits.size() == 1) return hits.front();
        problem =
            hits.empty() ? "no object at path \"" + ref + "\"" : "the path \"" + ref + "\" names more than one object";
        return nullptr;
    }
    if (!scope.namesBuilt) {
        // A starting size only: objects inside placed templates were counted in their own scopes,
        // yet collectNames finds them here too.
        scope.names.reserve(scope.objects);
        for (GameObject* r : scope.roots) collectNames(*r, scope.names);
        scope.namesBuilt = true;
    }
    auto [first, last] = scope.names.equal_range(ref);
    size_t count = static_cast<size_t>(std::distance(first, last));
    if (count == 1) return first->second;
    if (count > 1) {
        problem = std::to_string(count) + " objects are named \"" + ref + "\"; name one by its path or an \"id\"";
        return nullptr;
    }
    // Sorted, names then ids, so the suggestion does not depend on the order of a hash table.
    std::vector<std::string> known, ids;
    // Reached only when nothing has the name, so a reference that resolves never pays for the
    // copying and sorting.
    for (auto& [n, o] : scope.names) known.push_back(n);
    for (auto& [id, o] : scope.ids) ids.push_back(id);
    std::sort(known.begin(), known.end());
    std::sort(ids.begin(), ids.end());
    known.insert(known.end(), ids.begin(), ids.end());
    problem = unknownNameMessage("object", ref, known);
    return nullptr;
}

// Begins the count for one outermost copy; templates nested in it add to the same count, and
// `name` is the one the error message gives.
void SceneBuilder::startCount(const std::string& name) {
    countedCopy_ = name;
    copyObjects_ = 0;
    copyTooLarge_ = false;
}

// Asked after DepthGuard has counted the object: a root is level 1, the 64th level passes and the
// 65th is refused. False means the object must not be made.
bool SceneBuilder::roomForObject(ReadContext& ctx) {
    if (hierarchyDepth_ > kMaxHierarchyDepth) {
        ctx.error("objects are nested more than " + std::to_string(kMaxHierarchyDepth) +
                  " levels deep (templates included)");
        return false;
    }
    // No template is being built, so this is an object of the scene itself; only template copies
    // have a limit on their number.
    if (building_.empty()) return true;
    if (copyTooLarge_) return false;  // reported once, where the limit was reached
    // The 10000th object passes and the next one is refused, as are all that follow until
    // startCount.
    if (++copyObjects_ > kMaxTemplateObjects) {
        copyTooLarge_ = true;
        ctx.error("template \"" + countedCopy_ + "\" expands to more than " + std::to_string(kMaxTemplateObjects) +
                  " objects (templates placed inside it included)");
        return false;
    }
    return true;
}

// With "A", "B" and "C" being built, asking for "B" gives "B" -> "C" -> "B": the templates before
// the first "B" are not part of the cycle. Empty when `name` is not being built.
std::string SceneBuilder::cycleThrough(const std::string& name) const {
    auto first = std::find(building_.begin(), building_.end(), name);
    if (first == building_.end()) return {};
    std::string cycle;
    for (auto it = first; it != building_.end(); ++it) cycle += "\"" + *it + "\" -> ";
    return cycle + "\"" + name + "\"";
}

// `depth` counts templates inside templates and is passed on unchanged to children; levels of
// objects are counted by hierarchyDepth_. Null comes back for something that is no object, for one
// without room and for a failed template. Other errors still leave an object, so that its
// components and children are read and checked too.
std::unique_ptr<GameObject> SceneBuilder::readObject(const json& j, ReadContext& ctx, Scope& scope, int depth) {
    if (!j.is_object()) {
        ctx.error("expected an object {\"name\": ...}");
        return nullptr;
    }
    // A placed template counts from its root, read with the template.
    const ObjectKeys keys = objectKeys(j);
    if (keys.templateName) return placeTemplate(j, ctx, scope, depth);
    DepthGuard level(hierarchyDepth_);
    if (!roomForObject(ctx)) return nullptr;
    // Every member one of the known keys (the common case): nothing for checkKeys to report.
    if (keys.known != j.size()) checkKeys(j, kObjectKeys, ctx, "key of an object");
    if (keys.overrides) {
        ReadContext::Scope s(ctx, "overrides");
        ctx.error("\"overrides\" only goes with \"template\"");
    }
    std::string name;
    {
        ReadContext::Scope s(ctx, "name");
        const json* given = keys.name;
        // A bad name is reported and the object is made with an empty one, so the reading can go
        // on.
        if (!given) ctx.error("every object needs a \"name\"");
        else if (!given->is_string() || given->get_ref<const std::string&>().empty())
            ctx.error("expected a non-empty name");
        else if (given->get_ref<const std::string&>().size() > kMaxNameLength)
            ctx.error("names are at most " + std::to_string(kMaxNameLength) + " characters long");
        else name = given->get_ref<const std::string&>();
    }
    auto o = std::make_unique<GameObject>(engine_, name);
    ++scope.objects;
    // Remembers the path in the file, which placedNear looks up when a later check finds a
    // problem.
    ctx.notePlaced(o.get());
    readPlacement(*o, j, ctx, scope);
    if (const json* components = keys.components) {
        ReadContext::Scope s(ctx, "components");
        readComponents(*o, *components, ctx, false);
    }
    if (const json* children = keys.children) {
        ReadContext::Scope s(ctx, "children");
        readChildren(*o, *children, ctx, scope, depth);
    }
    return o;
}

// Children that cannot be read are left out and the rest are still read. `depth` is the template
// depth, so it does not grow here.
void SceneBuilder::readChildren(GameObject& o, const json& list, ReadContext& ctx, Scope& scope, int depth) {
    if (!list.is_array()) return ctx.error("expected an array of objects");
    o.reserveChildren(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        if (auto child = readObject(list[i], ctx, scope, depth)) o.addChildQuietly(std::move(child));
    }
}

// Serves new objects, roots of placed templates and targets of overrides alike. Only the keys
// given are applied, so a template copy keeps its own values for the others.
void SceneBuilder::readPlacement(GameObject& o, const json& j, ReadContext& ctx, Scope& scope) {
    const ObjectKeys keys = objectKeys(j);
    // Says nothing about a name that is empty or not text; for a plain object readObject has
    // reported it already.
    if (const json* name = keys.name; name && name->is_string()) {
        const auto& text = name->get_ref<const std::string&>();
        if (!text.empty() && text != o.name()) o.setName(text);
    }
    if (const json* id = keys.id) {
        ReadContext::Scope s(ctx, "id");
        if (!id->is_string() || id->get_ref<const std::string&>().empty()) ctx.error("expected a non-empty string");
        else if (!scope.ids.emplace(id->get_ref<const std::string&>(), &o).second)
            ctx.error("the id \"" + id->get_ref<const std::string&>() + "\" is used twice");
    }
    if (const json* given = keys.tag) {
        ReadContext::Scope s(ctx, "tag");
        if (!given->is_string()) {
            ctx.error("expected a tag name");
        } else {
            const auto& tag = given->get_ref<const std::string&>();
            if (!content_.tagKnown(tag))
                ctx.error(unknownNameMessage("tag", tag, content_.tags()) + " (tags are listed in build.json)");
            o.setTag(tag);
        }
    }
    if (const json* layer = keys.layer) {
        ReadContext::Scope s(ctx, "layer");
        const json& l = *layer;
        // -1 stands for no usable number. A layer of 32 fails the range, is not a string either
        // and so ends at the error in the last branch; "5" in quotes is looked up as a name.
        if (int n = l.is_number_integer() ? wholeNumber(l).value_or(-1) : -1; n >= 0 && n < 32) {
            o.setLayer(n);
        } else if (l.is_string()) {
            int index = content_.layerIndex(l.get<std::string>());
            if (index < 0) ctx.error(unknownNameMessage("layer", l.get<std::string>(), content_.layerNames()));
            else o.setLayer(index);
        } else {
            ctx.error("expected a layer name or a number from 0 to 31, got " + l.dump());
        }
    }
    if (const json* active = keys.active) {
        ReadContext::Scope s(ctx, "active");
        bool on = true;
        Codec<bool>::read(on, *active, ctx);
        o.setActive(on);
    }
    if (const json* position = keys.position) {
        ReadContext::Scope s(ctx, "position");
        Vec3 p;
        Codec<Vec3>::read(p, *position, ctx);
        // Local to the parent, so it can be set before readChildren attaches the object.
        o.transform().setLocalPosition(p);
    }
    if (const json* euler = keys.euler) {
        ReadContext::Scope s(ctx, "euler");
        Vec3 e;
        Codec<Vec3>::read(e, *euler, ctx);
        o.transform().setLocalEulerAngles(e);
    }
    if (const json* scale = keys.scale) {
        ReadContext::Scope s(ctx, "scale");
        Vec3 sc = Vec3::one();
        Codec<Vec3>::read(sc, *scale, ctx);
        o.transform().setLocalScale(sc);
    }
}

// Without `mergeByType` each valid entry makes a new component, so two of one type make two. With
// it, as for template copies and overrides, an entry changes the first component of its class and
// adds one only if there is none. A bad entry is reported and the next one read.
void SceneBuilder::readComponents(GameObject& o, const json& list, ReadContext& ctx, bool mergeByType) {
    if (!list.is_array()) return ctx.error("expected an array of components {\"type\": ...}");
    const Registry& registry = engine_.registry();
    if (!mergeByType) o.reserveComponents(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        const json& c = list[i];
        const json* typeName = c.is_object() ? member(c, "type") : nullptr;
        if (!typeName || !typeName->is_string()) {
            ctx.error("expected a component {\"type\": \"<class>\", ...}");
            continue;
        }
        const std::string& type = typeName->get_ref<const std::string&>();
        const ClassInfo* info = registry.find(type);
        if (!info) {
            ReadContext::Scope s(ctx, "type");
            ctx.error(unknownNameMessage("class", type, registry.classNames()));
            continue;
        }
        Component* target = nullptr;
        // Compares the address of the class information, so only a component of exactly this class
        // is taken, not one of a class derived from it.
        if (mergeByType)
            for (auto& existing : o.components())
                if (&existing->classInfo() == info) {
                    target = existing.get();
                    break;
                }
        if (!target) {
            // Asked only when a component has to be made; one that the object already has can
            // still be given fields.
            if (!info->create) {
                ReadContext::Scope s(ctx, "type");
                ctx.error(type + " cannot be placed in a scene");
                continue;
            }
            target = &o.attachQuietly(info->create(componentPoolOf(engine_)), *info);
        }
        readFields(*target, c, ctx);
        ctx.notePlaced(target);
    }
}

// Must follow resolveDeferred(), or required references would be reported as empty. Goes through
// the object and all below it, inactive ones included.
void SceneBuilder::validateComponents(const GameObject& o, ReadContext& ctx) {
    for (auto& c : o.components()) {
        const ClassInfo& info = c->classInfo();
        // Looked up only for a problem: every object and component of a scene comes through here.
        auto where = [&] { return placedNear(o, c.get(), ctx); };
        auto report = [&](const std::string& problem) {
            ctx.errorAt(where(), "object \"" + o.path() + "\": " + info.name + ": " + problem);
        };
        for (const FieldInfo& f : info.fields)
            if (f.required && f.isEmpty(*c)) report(f.name + " is required and is empty");
        for (const PartnerInfo& p : info.partners)
            if (p.place == PartnerPlace::OwnObject && !hasComponentOf(o, p.type))
                report("needs a " + partnerName(p.type) + " on its own object");
        // Ship checks run only when the builder is set to make them. Each problem may name a place
        // inside the component, which is added to the component's path after a dot.
        if (shipChecks_ && info.shipCheck)
            for (auto& [inside, problem] : info.shipCheck(*c)) {
                const std::string at = where();
                ctx.errorAt(inside.empty() ? at : at + "." + inside,
                            "object \"" + o.path() + "\": " + info.name + ": " + problem);
            }
        if (!info.validate) continue;
        std::string problem = info.validate(*c);
        if (!problem.empty()) report(problem);
    }
    for (auto& child : o.children()) validateComponents(*child, ctx);
}

// Takes the component's noted path, else that of the nearest object upward that has one. A scene's
// context notes the root of a template copy but not the objects read inside it, so a problem deep
// in the copy points to where the scene places it. Empty when nothing up to the root was noted.
std::string SceneBuilder::placedNear(const GameObject& o, const Component* c, const ReadContext& ctx) {
    std::string at = c ? ctx.placedPath(c) : std::string();
    for (const GameObject* up = &o; at.empty() && up; up = up->parent()) at = ctx.placedPath(up);
    return at;
}

// A registered class decides through isInstance; a type the registry does not know matches only a
// component of exactly that type.
bool SceneBuilder::hasComponentOf(const GameObject& o, std::type_index type) const {
    const ClassInfo* partner = engine_.registry().find(type);
    for (auto& c : o.components())
        if (partner ? partner->isInstance(*c) : std::type_index(typeid(*c)) == type) return true;
    return false;
}

// For an unregistered type this is the compiler's own name for it, which may not read like the
// class name.
std::string SceneBuilder::partnerName(std::type_index type) const {
    const ClassInfo* partner = engine_.registry().find(type);
    return partner ? partner->name : type.name();
}

// Checks partners that may sit anywhere in the scene; those needed on the same object are left to
// validateComponents. It needs all the roots, so it runs once the whole scene has been read.
void SceneBuilder::checkScenePartners(const std::vector<std::unique_ptr<GameObject>>& roots, ReadContext& ctx) {
    // Which partner classes sit on an object active as the scene loads, asked once per class.
    // Few classes need one, so the active objects are gathered only when the first asks.
    std::vector<const GameObject*> active;
    bool activeGathered = false;
    auto gatherActive = [&] {
        std::vector<const GameObject*> stack;
        // A child is looked at only if its parent was taken, so an active object under an inactive
        // one does not count as present.
        for (auto& r : roots)
            if (r->activeSelf()) stack.push_back(r.get());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            active.push_back(o);
            for (auto& child : o->children())
                if (child->activeSelf()) stack.push_back(child.get());
        }
        activeGathered = true;
    };
    std::map<std::type_index, bool> present;
    auto isPresent = [&](std::type_index type) {
        // Entered as false before the search; `fresh` is true only on the first question about a
        // type, and a negative answer is kept as well.
        auto [it, fresh] = present.emplace(type, false);
        if (fresh) {
            if (!activeGathered) gatherActive();
            it->second = std::any_of(active.begin(), active.end(),
                                     [&](const GameObject* o) { return hasComponentOf(*o, type); });
        }
        return it->second;
    };
    // This walk takes inactive objects too: their components also need their partners, though an
    // inactive object cannot serve as one.
    std::vector<const GameObject*> stack;
    for (auto& r : roots) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            for (const PartnerInfo& p : c->classInfo().partners) {
                if (p.place != PartnerPlace::Scene || isPresent(p.type)) continue;
                ctx.errorAt(placedNear(*o, c.get(), ctx), "object \"" + o->path() + "\": " + c->classInfo().name +
                                                              " needs a " + partnerName(p.type) +
                                                              " in the scene, on an object active when it loads");
            }
        for (auto& child : o->children()) stack.push_back(child.get());
    }
}

// Sets only the fields given, which is what lets an override change one field of a template's
// component. The JSON object keeps its members sorted by key, so fields are set in that order and
// not in the order of the file.
void SceneBuilder::readFields(Component& c, const json& j, ReadContext& ctx) {
    const ClassInfo& info = c.classInfo();
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        ReadContext::Scope s(ctx, key);
        // Belongs to every component and is not among the fields of its class, so it is handled
        // before the lookup.
        if (key == "enabled") {
            bool on = true;
            Codec<bool>::read(on, value, ctx);
            c.setEnabled(on);
            continue;
        }
        const FieldInfo* f = info.field(key);
        if (!f) {
            std::vector<std::string> names = info.fieldNames();
            names.push_back("enabled");
            ctx.error(unknownNameMessage("field of " + info.name, key, names));
            continue;
        }
        if (!f->sceneSettable) {
            ctx.error(info.name + "." + key + " is kept by the code and cannot be set in a scene");
            continue;
        }
        // The range is tested only if reading the field added no error; otherwise the test would
        // judge a value that did not come from the file.
        size_t before = ctx.errors().size();
        f->read(c, value, ctx);
        // Written back from the component, so the test sees the value as the field holds it.
        if (f->range && ctx.errors().size() == before) checkRange(*f, f->write(c), ctx);
    }
}

// Returns a complete copy or null, adding the errors to `errors`. `depth` is 0 for a copy standing
// alone and otherwise the number of templates it lies in, itself included.
std::unique_ptr<GameObject> SceneBuilder::buildTemplateCopy(const Template& t, std::vector<ContentError>& errors,
                                                            int depth) {
    if (depth > kMaxTemplateDepth) {
        errors.push_back(
            {t.file, "",
             "templates placed inside each other more than " + std::to_string(kMaxTemplateDepth) + " levels deep"});
        return nullptr;
    }
    // The outermost copy counts every object made for it, nested templates included.
    bool outermost = building_.empty();
    if (outermost) {
        startCount(t.name);
        failedCopies_.clear();
    }
    // From here until the return cycleThrough finds this template, so anything inside it that
    // names it again is refused.
    building_.push_back(t.name);
    struct Unwind {
        std::vector<std::string>& building;
        // Runs on every way out, so building_ always ends with the innermost template still being
        // built.
        ~Unwind() { building.pop_back(); }
    } unwind{building_};
    // The template's own references are resolved within this copy, right away.
    ReadContext ctx(t.file, engine_.registry(), &engine_);
    useTemplateFinder(ctx);
    Scope scope;
    scope.isTemplate = true;
    useResolverOf(ctx, scope);
    std::unique_ptr<GameObject> root = readObject(t.root, ctx, scope, depth);
    // Must come before resolveDeferred(), since paths and names are looked up from the scope's
    // roots.
    if (root) scope.roots.push_back(root.get());
    ctx.resolveDeferred();
    // A copy placed in a scene is checked with the scene, after the scene's overrides.
    if (root && depth == 0) validateComponents(*root, ctx);
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    // A null root can come without an error here: once the copy is too large, further objects are
    // refused silently, as the limit was reported where it was reached.
    return ctx.failed() ? nullptr : std::move(root);
}

// Builds the copy, then applies the keys beside "template" in a fixed order: placement,
// components, overrides, children.
std::unique_ptr<GameObject> SceneBuilder::placeTemplate(const json& j, ReadContext& ctx, Scope& scope, int depth) {
    checkKeys(j, kObjectKeys, ctx, "key of an object");
    std::shared_ptr<const Template> t;
    {
        ReadContext::Scope s(ctx, "template");
        if (!j["template"].is_string()) {
            ctx.error("expected a template name");
            return nullptr;
        }
        std::string problem;
        t = content_.findTemplate(j["template"].get<std::string>(), problem);
        if (!t) {
            ctx.error(problem);
            return nullptr;
        }
        // Tested before building; a cycle would otherwise be followed until the depth limit, with
        // a message that does not name it.
        if (std::string cycle = cycleThrough(t->name); !cycle.empty()) {
            ctx.error("templates place each other in a cycle: " + cycle);
            return nullptr;
        }
    }
    // A template that failed once in this build fails the same way in every other copy: its
    // errors are reported once, and the build fails already.
    if (failedCopies_.count(t->name)) return nullptr;
    std::vector<ContentError> errors;
    std::unique_ptr<GameObject> root = buildTemplateCopy(*t, errors, depth + 1);
    if (!root) {
        failedCopies_.insert(t->name);
        // The errors name places in the template's file, so they are put at the "template" key of
        // this placement; with nested templates each level adds its own "in".
        for (auto& e : errors) ctx.errorAt(ctx.path() + ".template", "in " + e.toString());
        return nullptr;
    }
    // Keys beside "template" override the copy's root; references in them are the scene's.
    ctx.notePlaced(root.get());
    readPlacement(*root, j, ctx, scope);
    if (j.contains("components")) {
        ReadContext::Scope s(ctx, "components");
        // Merging, so that an entry adjusts the component the template gave instead of adding a
        // second one.
        readComponents(*root, j["components"], ctx, true);
    }
    if (j.contains("overrides")) {
        ReadContext::Scope s(ctx, "overrides");
        // Comes before the children below, so an override's path cannot reach an object that this
        // placement adds under "children".
        readOverrides(*root, j["overrides"], ctx, scope, depth);
    }
    if (j.contains("children")) {
        ReadContext::Scope s(ctx, "children");
        readChildren(*root, j["children"], ctx, scope, depth);
    }
    return root;
}

// Overrides are applied in the order of the list, each on the copy as the earlier ones left it. A
// bad entry is reported and skipped.
void SceneBuilder::readOverrides(GameObject& root, const json& list, ReadContext& ctx, Scope& scope, int depth) {
    if (!list.is_array()) return ctx.error("expected an array of {\"path\": \"Child/Path\", ...}");
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        const json& o = list[i];
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
            ctx.error("an override needs the \"path\" of an object inside the template");
            continue;
        }
        checkKeys(o, kOverrideKeys, ctx, "key of an override");
        // The path starts below the copy's root and uses the present names: after an override
        // renames "Arm" to "Leg", a later one must say "Leg".
        GameObject* target = root.findChild(o["path"].get<std::string>());
        if (!target) {
            ReadContext::Scope s(ctx, "path");
            ctx.error("the template has no object at \"" + o["path"].get<std::string>() + "\"");
            continue;
        }
        readPlacement(*target, o, ctx, scope);
        if (o.contains("components")) {
            ReadContext::Scope s(ctx, "components");
            readComponents(*target, o["components"], ctx, true);
        }
        if (o.contains("children")) {
            ReadContext::Scope s(ctx, "children");
            // New children are read in the scope of the file that places the template, so their
            // ids and references belong there and not to the template.
            readChildren(*target, o["children"], ctx, scope, depth);
        }
    }
}

}  // namespace md
