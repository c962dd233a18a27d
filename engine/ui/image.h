#pragma once
// A picture on the UI: a sprite named by a string (the renderer finds it among the content's
// pictures; an empty name draws a plain rectangle of the colour).
#include <string>

#include "engine/registry/registry.h"
#include "engine/ui/graphic.h"

namespace md {

class Image : public Graphic {
public:
    std::string sprite;

    void setSprite(std::string name) { sprite = std::move(name); }

    void describe(nlohmann::json& out) const override;

    static void reflect(Reflector<Image>& r) {
        r.inherit<Graphic>().field<&Image::sprite>("sprite").op<&Image::setSprite>("setSprite");
    }
};

}  // namespace md
