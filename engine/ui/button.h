#pragma once
// A button: an interactable switch and three scene events.
//   onPress    the first pointer went down on it;
//   onRelease  the last pointer holding it went up, wherever that is (also after the pointer
//              slid off, or when the button was made non-interactable or hidden meanwhile);
//   onClick    right after onRelease, when that pointer went up over the button and the
//              button is still interactable.
// A non-interactable button, or one under a non-interactable canvas group, is not pressed but
// still covers what lies under it. Its look for the renderer: normal, pressed or disabled.
#include <nlohmann/json_fwd.hpp>

#include "engine/registry/custom_events.h"
#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"
#include "engine/ui/pointer_target.h"

namespace md {

enum class ButtonLook { Normal, Pressed, Disabled };

template <>
struct EnumTraits<ButtonLook> {
    static constexpr const char* typeName = "ButtonLook";
    static constexpr std::pair<const char*, ButtonLook> values[] = {
        {"Normal", ButtonLook::Normal}, {"Pressed", ButtonLook::Pressed}, {"Disabled", ButtonLook::Disabled}};
};

class Button : public PointerTarget {
public:
    bool interactable = true;
    CustomEvents onPress;
    CustomEvents onRelease;
    CustomEvents onClick;

    void setInteractable(bool on) { interactable = on; }
    bool isPressed() const { return presses_ > 0; }
    // Includes the canvas groups above the button.
    bool isInteractableHere() const;
    ButtonLook look() const;

    bool acceptsPointer() const override { return interactable; }
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e, bool over) override;
    void describe(nlohmann::json& out) const override;

    static void reflect(Reflector<Button>& r) {
        r.field<&Button::interactable>("interactable")
            .field<&Button::onPress>("onPress")
            .field<&Button::onRelease>("onRelease")
            .field<&Button::onClick>("onClick")
            .op<&Button::setInteractable>("setInteractable");
    }

protected:
    // For kinds of button: called right before onPress and onRelease fire.
    virtual void onPressed() {}
    virtual void onReleased() {}

private:
    int presses_ = 0;  // pointers holding it
};

}  // namespace md
