/*
 * Converts layer masks from and to JSON, and to names for descriptions. Reading resolves each list
 * item through layerOf, using the engine's content for names; without content only "Default" is
 * known, as layer 0. A bad item is reported and left out while the others still count. Writing
 * uses layer numbers, which need no content to be read back.
 */
#include "engine/graphics/layer_mask.h"

#include "engine/core/engine.h"
#include "engine/registry/json_number.h"
#include "engine/scene/content_library.h"

namespace md {
namespace {

// A layer named or numbered in a scene file; -1 after reporting a problem.
int layerOf(const json& item, const ContentLibrary* content, ReadContext& ctx) {
    if (item.is_number_integer()) {
        // A value wholeNumber cannot give becomes -1 and so falls into the same range error below.
        int n = wholeNumber(item).value_or(-1);
        if (n >= 0 && n < 32) return n;
        ctx.error("layer numbers go from 0 to 31, got " + item.dump());
        return -1;
    }
    if (!item.is_string()) {
        expectedError(ctx, "a layer name or number", item);
        return -1;
    }
    std::string name = item.get<std::string>();
    int index = content ? content->layerIndex(name) : (name == "Default" ? 0 : -1);
    if (index < 0)
        ctx.error(
            unknownNameMessage("layer", name, content ? content->layerNames() : std::vector<std::string>{"Default"}));
    return index;
}

}  // namespace

std::vector<std::string> LayerMask::names(const ContentLibrary* content) const {
    std::vector<std::string> out;
    for (int layer = 0; layer < 32; ++layer) {
        if (!contains(layer)) continue;
        std::string name = content ? content->layerName(layer) : (layer == 0 ? "Default" : "");
        // A layer without a name is listed by its number, so an unnamed layer 9 gives "9".
        out.push_back(name.empty() ? std::to_string(layer) : name);
    }
    return out;
}

void Codec<LayerMask>::read(LayerMask& v, const json& j, ReadContext& ctx) {
    // The two words stand for a whole mask only on their own; inside a list they are looked up as
    // layer names.
    if (j == "Everything") {
        v = LayerMask::everything();
        return;
    }
    if (j == "Nothing") {
        v = LayerMask::nothing();
        return;
    }
    if (!j.is_array()) return expectedError(ctx, "\"Everything\", \"Nothing\" or a list of layers", j);
    const ContentLibrary* content = ctx.engine() ? ctx.engine()->content() : nullptr;
    // Built aside, so the list replaces the old mask instead of adding to it, and an empty list
    // gives an empty mask.
    LayerMask mask = LayerMask::nothing();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        int layer = layerOf(j[i], content, ctx);
        if (layer >= 0) mask.add(layer);
    }
    v = mask;
}

json Codec<LayerMask>::write(const LayerMask& v) {
    if (v == LayerMask::everything()) return "Everything";
    if (v == LayerMask::nothing()) return "Nothing";
    json out = json::array();
    // Layers come out in ascending order: a mask of layers 3 and 0 is written as [0, 3].
    for (int layer = 0; layer < 32; ++layer)
        if (v.contains(layer)) out.push_back(layer);
    return out;
}

}  // namespace md
