#pragma once
// Turns scene files and templates into objects, without running any hook. Reading is all or
// nothing: every error of a file is collected, each with the file, the JSON path and what was
// expected, and a result with errors is thrown away by the caller.
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/registry/read_context.h"
#include "engine/registry/template_ref.h"

namespace md {

class Engine;
class ContentLibrary;

class SceneBuilder {
public:
    struct Result {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::vector<ContentError> errors;
    };

    SceneBuilder(Engine& engine, ContentLibrary& content);

    // Also runs the classes' ship checks (ClassInfo::shipCheck), as the content checker does.
    void setShipChecks(bool on) { shipChecks_ = on; }

    Result buildScene(const std::string& name);
    Result buildFromJson(const std::string& file, const nlohmann::json& scene);
    Result buildTemplate(const Template& t);
    void templatePlacement(const Template& t, Vec3& position, Quat& rotation) const;

private:
    // The objects a reference may name: a scene, or one copy of a template.
    struct Scope {
        // The indexes' entries side by side in one pool rather than each among the memory of the
        // object it names: resolving a large scene's references walks them in about the order
        // they were made, and scattered they would each be a miss of the processor's caches.
        std::pmr::monotonic_buffer_resource pool;
        std::vector<GameObject*> roots;
        std::pmr::unordered_map<std::string, GameObject*> ids{&pool};
        bool isTemplate = false;
        std::pmr::unordered_multimap<std::string, GameObject*> names{&pool};
        bool namesBuilt = false;
        size_t objects = 0;  // read for this scope itself, to size the names' index
        std::pmr::unordered_multimap<std::string, GameObject*> rootsByName{&pool};  // the first `rootsIndexed` roots
        size_t rootsIndexed = 0;
    };

    std::unique_ptr<GameObject> readObject(const nlohmann::json& j, ReadContext& ctx, Scope& scope, int depth);
    std::unique_ptr<GameObject> placeTemplate(const nlohmann::json& j, ReadContext& ctx, Scope& scope, int depth);
    std::unique_ptr<GameObject> buildTemplateCopy(const Template& t, std::vector<ContentError>& errors, int depth);
    void readPlacement(GameObject& o, const nlohmann::json& j, ReadContext& ctx, Scope& scope);
    void readComponents(GameObject& o, const nlohmann::json& list, ReadContext& ctx, bool mergeByType);
    void readFields(Component& c, const nlohmann::json& j, ReadContext& ctx);
    void readOverrides(GameObject& root, const nlohmann::json& list, ReadContext& ctx, Scope& scope, int depth);
    void readChildren(GameObject& o, const nlohmann::json& list, ReadContext& ctx, Scope& scope, int depth);
    void useResolverOf(ReadContext& ctx, Scope& scope);
    GameObject* resolve(Scope& scope, const std::string& ref, std::string& problem);
    void useTemplateFinder(ReadContext& ctx);
    // Runs the registered checks of every component under `o` (ClassInfo::validate).
    // A problem is reported where the file configures the component, else where it places the
    // nearest object above it (placedNear).
    void validateComponents(const GameObject& o, ReadContext& ctx);
    static std::string placedNear(const GameObject& o, const Component* c, const ReadContext& ctx);
    // The partners classes need in the scene (PartnerInfo), checked over the whole file.
    void checkScenePartners(const std::vector<std::unique_ptr<GameObject>>& roots, ReadContext& ctx);
    bool hasComponentOf(const GameObject& o, std::type_index type) const;
    std::string partnerName(std::type_index type) const;

    // Refuses an object placed deeper than the hierarchy limit, or one more object for a
    // template copy that has reached its expansion limit; both with a content error.
    bool roomForObject(ReadContext& ctx);
    // The cycle through `name` when it is being built already ("A -> B -> A"), else "".
    std::string cycleThrough(const std::string& name) const;

    Engine& engine_;
    ContentLibrary& content_;
    bool shipChecks_ = false;
    // While reading: how deep the object being read sits (across templates), the templates
    // being built (outermost first), and the objects made for the outermost template copy.
    struct CountState {
        int hierarchyDepth;
        std::string countedCopy;
        size_t copyObjects;
        bool copyTooLarge;
    };
    CountState countState() const { return {hierarchyDepth_, countedCopy_, copyObjects_, copyTooLarge_}; }
    void restoreCount(const CountState& s) {
        hierarchyDepth_ = s.hierarchyDepth;
        countedCopy_ = s.countedCopy;
        copyObjects_ = s.copyObjects;
        copyTooLarge_ = s.copyTooLarge;
    }
    void startCount(const std::string& name);

    int hierarchyDepth_ = 0;
    std::vector<std::string> building_;
    std::set<std::string> failedCopies_;
    std::string countedCopy_;
    size_t copyObjects_ = 0;
    bool copyTooLarge_ = false;
};

}  // namespace md
