#pragma once
// A set of object layers (0-31), as a camera's culling mask. Scene files write it as "Everything",
// "Nothing", or a list of layer names or numbers from build.json's "layers": ["Default", "Radar"].
#include <cstdint>
#include <string>
#include <vector>

#include "engine/registry/codec.h"

namespace md {

class ContentLibrary;

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;

    static constexpr LayerMask everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask nothing() { return {0}; }
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << static_cast<unsigned>(layer))) != 0;
    }
    constexpr void add(int layer) { bits |= 1u << static_cast<unsigned>(layer); }
    constexpr void remove(int layer) { bits &= ~(1u << static_cast<unsigned>(layer)); }
    constexpr bool operator==(const LayerMask&) const = default;

    // The layers' names from the project (the number where a layer has no name).
    std::vector<std::string> names(const ContentLibrary* content) const;
};

template <>
struct Codec<LayerMask> {
    static std::string name() { return "layer mask"; }
    static void read(LayerMask& v, const json& j, ReadContext& ctx);
    // "Everything", "Nothing", or the list of layer numbers.
    static json write(const LayerMask& v);
};

}  // namespace md
