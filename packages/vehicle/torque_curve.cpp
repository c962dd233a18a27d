#include "packages/vehicle/torque_curve.h"

namespace pkg {

float torqueShare(const std::vector<md::Vec2>& curve, float rpm) {
    if (curve.empty()) return 1;
    if (rpm <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const md::Vec2 a = curve[i - 1];
        const md::Vec2 b = curve[i];
        if (rpm > b.x) continue;
        // Two points at the same rpm make a step; take the later one.
        if (b.x <= a.x) return b.y;
        return a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x);
    }
    return curve.back().y;
}

}  // namespace pkg
