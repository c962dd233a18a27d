#pragma once
// Which physics layers collide with which: a symmetric 32 x 32 table, every pair colliding unless
// the project file says otherwise. In content/build.json:
//
//   "collisions": {"ignore": [["Water", "Radar"], ["Invisible", "*"]]}
//
// lists the pairs of layer names (or numbers) that do NOT collide; "*" stands for every layer.
// The table applies to contacts and triggers alike; queries and particles use their own masks.
#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/registry/content_error.h"

namespace md {

class ContentLibrary;

class CollisionTable {
public:
    CollisionTable() { rows_.fill(0xFFFFFFFFu); }

    bool collides(int a, int b) const { return valid(a) && valid(b) && ((rows_[a] >> b) & 1u) != 0; }
    void set(int a, int b, bool collide);
    // The layers that layer `a` collides with, one bit each.
    uint32_t row(int a) const { return valid(a) ? rows_[static_cast<size_t>(a)] : 0; }

    // Reads the "collisions" entry of the project file (absent: every layer collides with every
    // layer). Mistakes go to `errors` with the file and JSON path; the rest of the table is kept.
    static CollisionTable read(const nlohmann::json& project, const ContentLibrary& content,
                               std::vector<ContentError>& errors);

private:
    static bool valid(int layer) { return layer >= 0 && layer < 32; }
    std::array<uint32_t, 32> rows_;
};

}  // namespace md
