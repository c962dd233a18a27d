/*
 * Registers the canvas with the engine's UI system while it is enabled, if there is one.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace md {

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->removeCanvas(*this);
}

}  // namespace md
