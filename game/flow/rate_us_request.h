#pragma once
// A scene's way to ask the rate-us manager for its prompt. The live manager came with the first
// menu scene and survives scene loads, so a scene file cannot name it; a scene event calls
// `Request` on this relay instead. Without a live manager nothing happens.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class RateUsRequest : public md::Behaviour {
public:
    void Request();

    static void reflect(md::Reflector<RateUsRequest>& r) { r.op<&RateUsRequest::Request>("Request"); }
};

}  // namespace game
