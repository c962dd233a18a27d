/*
 * Samples the water at four points in a plus shape, then turns their mean into height and their
 * differences into tilt. start() looks for the ocean once, and lateUpdate() does nothing without
 * it.
 */
#include "game/controls/add_buoyancy.h"

#include "packages/ocean/ocean.h"

namespace game {

void AddBuoyancy::start() {
    md::GameObject* ocean = engine().find("Ocean");
    if (!ocean) {
        log().debug("Could not find ocean game object");
        return;
    }
    m_ocean = ocean->get<pkg::Ocean>();
    if (!m_ocean) log().debug("Could not find ocean script");
}

void AddBuoyancy::lateUpdate() {
    if (!m_ocean) return;
    const md::Vec3 p = transform().position();
    const float s = m_spread;
    const float h1 = m_ocean->waterHeight(p + md::Vec3{s, 0, 0});
    const float h2 = m_ocean->waterHeight(p - md::Vec3{s, 0, 0});
    const float h3 = m_ocean->waterHeight(p + md::Vec3{0, 0, s});
    const float h4 = m_ocean->waterHeight(p - md::Vec3{0, 0, s});
    // With heights 1, 2, 3 and 2 and an offset of 0.5, y becomes 2.5 while x and z stay. At the
    // default tilt of 20, pitch and roll are then both -20 degrees.
    transform().setPosition({p.x, m_offset + (h1 + h2 + h3 + h4) * 0.25f, p.z});
    // Pitch follows the slope along z, roll the slope along x.
    transform().setLocalEulerAngles({-(h3 - h4) * m_tilt, 0, (h1 - h2) * m_tilt});
}

void AddBuoyancy::reflect(md::Reflector<AddBuoyancy>& r) {
    r.state<&AddBuoyancy::m_ocean>("m_ocean")
        .field<&AddBuoyancy::m_spread>("m_spread")
        .field<&AddBuoyancy::m_offset>("m_offset")
        .field<&AddBuoyancy::m_tilt>("m_tilt");
}

}  // namespace game
