#include "packages/ocean/ocean_surface.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "packages/ocean/ocean.h"

namespace pkg {

namespace {

float degrees(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

}  // namespace

void OceanSurface::lateUpdate() {
    const Ocean* sea = gameObject().get<Ocean>();
    if (!sea || sampleSpread <= 0) return;
    const float s = sampleSpread;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        md::Transform& tile = child->transform();
        const md::Vec3 p = tile.position();
        const float east = sea->waterHeight(p + md::Vec3{s, 0, 0});
        const float west = sea->waterHeight(p - md::Vec3{s, 0, 0});
        const float north = sea->waterHeight(p + md::Vec3{0, 0, s});
        const float south = sea->waterHeight(p - md::Vec3{0, 0, s});
        const md::Vec3 heading = tile.eulerAngles();
        tile.setPosition({p.x, sea->waterHeight(p), p.z});
        // A rise to the north tips the tile's north edge up (a negative turn about x); a rise to
        // the east lifts its east edge (a positive turn about z).
        tile.setEulerAngles(
            {-degrees(std::atan((north - south) / (2 * s))), heading.y, degrees(std::atan((east - west) / (2 * s)))});
    }
}

void OceanSurface::reflect(md::Reflector<OceanSurface>& r) {
    r.needs<Ocean>(md::PartnerPlace::OwnObject);
    r.field<&OceanSurface::sampleSpread>("sampleSpread");
}

}  // namespace pkg
