#include "game/controls/rain_snow.h"

#include <array>
#include <string_view>

namespace game {
namespace {

struct Weather {
    std::string_view objectName;
    std::array<std::string_view, 2> scenes;  // the only scenes the effect stays on in
};

// "Level-" (not "Level-10") is what the snow has always been kept to: the names are compared
// whole, so a scene must be named exactly that.
constexpr std::array<Weather, 2> kWeather{{
    {"Rain Mobile Heavy", {"Level-3", "Level-9"}},
    {"Snow Mobile Medium", {"Level-1", "Level-"}},
}};

}  // namespace

void ActivateDeactivateRainSnow::onEnable() {
    const std::string_view scene = engine().activeSceneName();
    for (const Weather& w : kWeather) {
        if (gameObject().name() != w.objectName) continue;
        if (scene != w.scenes[0] && scene != w.scenes[1]) gameObject().setActive(false);
        return;
    }
}

}  // namespace game
