/*
 * Decides once, at construction, whether this is the desktop editor; each axis() call then goes to
 * the matching input source.
 */
#include "game/controls/axis_source.h"

#include "engine/core/engine.h"
#include "packages/crossinput/cross_input.h"

namespace game {

AxisSource::AxisSource(md::Engine& engine) : engine_(engine), editor_(engine.platform().isDesktopEditor()) {}

float AxisSource::axis(std::string_view name) const {
    return editor_ ? engine_.input().axis(name) : pkg::CrossInput::of(engine_).axis(name);
}

}  // namespace game
