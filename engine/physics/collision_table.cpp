/*
 * Builds the table of which layers collide, kept as 32 rows of 32 bits where bit b of row a stands
 * for the pair a, b. Reading starts from a table in which every pair collides and only clears bits
 * from there. A mistake is added to the caller's error list and the part that holds it is skipped.
 */
#include "engine/physics/collision_table.h"

#include <nlohmann/json.hpp>

#include "engine/registry/enum_traits.h"
#include "engine/registry/json_number.h"
#include "engine/scene/content_library.h"

namespace md {
namespace {

// One past the last real layer, so "*" can share an int with layers 0 to 31 and the failure value
// -1.
constexpr int kEveryLayer = 32;

// A layer named in the table: a name from the project's layer list, a number 0-31, or "*".
int readLayer(const nlohmann::json& j, const ContentLibrary& content, std::string& problem) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "*") return kEveryLayer;
        int index = content.layerIndex(name);
        if (index < 0) problem = unknownNameMessage("layer", name, content.layerNames());
        return index;
    }
    // A number that wholeNumber gives no value for becomes -1 and ends in the error below. 32 is
    // refused too, so a file cannot reach kEveryLayer by number.
    if (int n = j.is_number_integer() ? wholeNumber(j).value_or(-1) : -1; n >= 0 && n < 32) return n;
    problem = "expected a layer name, a layer number from 0 to 31, or \"*\", got " + j.dump();
    return -1;
}

}  // namespace

// Writes both halves of the pair to keep the table symmetric: set(2, 5, false) clears bit 5 of row
// 2 and bit 2 of row 5. The range check also keeps the shifts below 32.
void CollisionTable::set(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    auto& ra = rows_[static_cast<size_t>(a)];
    auto& rb = rows_[static_cast<size_t>(b)];
    if (collide) {
        ra |= 1u << b;
        rb |= 1u << a;
    } else {
        ra &= ~(1u << b);
        rb &= ~(1u << a);
    }
}

CollisionTable CollisionTable::read(const nlohmann::json& project, const ContentLibrary& content,
                                    std::vector<ContentError>& errors) {
    CollisionTable table;
    if (!project.is_object() || !project.contains("collisions")) return table;
    const std::string file = (content.folder() / "build.json").string();
    auto fail = [&](const std::string& path, const std::string& message) { errors.push_back({file, path, message}); };
    const nlohmann::json& c = project["collisions"];
    if (!c.is_object()) {
        fail("collisions", "expected {\"ignore\": [[\"LayerA\", \"LayerB\"], ...]}");
        return table;
    }
    for (auto& [key, value] : c.items())
        if (key != "ignore") fail("collisions." + key, unknownNameMessage("key", key, {"ignore"}));
    if (!c.contains("ignore")) return table;
    const nlohmann::json& ignore = c["ignore"];
    if (!ignore.is_array()) {
        fail("collisions.ignore", "expected a list of layer pairs that do not collide");
        return table;
    }
    for (size_t i = 0; i < ignore.size(); ++i) {
        const std::string path = "collisions.ignore[" + std::to_string(i) + "]";
        const nlohmann::json& pair = ignore[i];
        if (!pair.is_array() || pair.size() != 2) {
            fail(path, "expected a pair of layers: [\"LayerA\", \"LayerB\"]");
            continue;
        }
        int layers[2];
        bool ok = true;
        // Both layers are read before the pair is given up, so two mistakes in one pair are both
        // reported.
        for (size_t k = 0; k < 2; ++k) {
            std::string problem;
            layers[k] = readLayer(pair[k], content, problem);
            if (layers[k] < 0) {
                fail(path + "[" + std::to_string(k) + "]", problem);
                ok = false;
            }
        }
        if (!ok) continue;
        // ["*", 3] matches each a with b = 3, and set mirrors each match, so the order within a
        // pair does not matter.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if ((layers[0] == kEveryLayer || layers[0] == a) && (layers[1] == kEveryLayer || layers[1] == b))
                    table.set(a, b, false);
    }
    return table;
}

}  // namespace md
