#include "packages/ocean/ocean_surface.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/graphics.h"
#include "packages/ocean/ocean.h"

namespace pkg {

namespace {

float degrees(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

}  // namespace

void OceanSurface::lateUpdate() {
    // The tiles are only for show and nothing else reads where they are, so a run without a
    // renderer (headless) leaves them be rather than spend most of its frame on them.
    if (!engine().subsystem<md::Graphics>()) return;
    const Ocean* sea = gameObject().get<Ocean>();
    if (!sea || sampleSpread <= 0) return;
    const float s = sampleSpread;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        md::Transform& tile = child->transform();
        const md::Vec3 p = tile.position();
        // Three samples a tile: its centre, and a step east and a step north for the slope.
        const float centre = sea->waterHeight(p);
        const float east = sea->waterHeight(p + md::Vec3{s, 0, 0});
        const float north = sea->waterHeight(p + md::Vec3{0, 0, s});
        const float heading = tile.eulerAngles().y;
        tile.setPosition({p.x, centre, p.z});
        // A rise to the north tips the tile's north edge up (a negative turn about x); a rise to
        // the east lifts its east edge (a positive turn about z).
        tile.setEulerAngles(
            {-degrees(std::atan((north - centre) / s)), heading, degrees(std::atan((east - centre) / s))});
    }
}

void OceanSurface::reflect(md::Reflector<OceanSurface>& r) {
    r.needs<Ocean>(md::PartnerPlace::OwnObject);
    r.field<&OceanSurface::sampleSpread>("sampleSpread");
}

}  // namespace pkg
