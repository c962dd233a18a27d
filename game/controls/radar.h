#pragma once
// The radar: every tracked object carries two markers made from one template, a blip on the
// object itself and a border marker. Each physics step shows the blip while the object is within
// `switchDistance` of the radar's centre (this object), and otherwise the border marker, placed on
// the rim of the range in the object's direction. Showing means the render layer "Radar", which
// the overhead camera draws; hiding means "Invisible", which it does not.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class Radar : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> trackedObjects;
    std::vector<md::Handle<md::GameObject>> radarObjects;   // blip of each tracked object, same order
    md::TemplateRef radarPrefab;                            // has a child "radarSprite"
    std::vector<md::Handle<md::GameObject>> borderObjects;  // border marker of each, same order
    float switchDistance = 0;
    // Turned towards a blip to give the border marker's direction; normally at the centre.
    md::Handle<md::GameObject> helpTransform;
    bool waitForit = false;  // markers are being rebuilt

    void start() override;
    void fixedUpdate() override;

    void AddRadarObject(md::GameObject* Obj);
    void RemoveRadarObject(md::GameObject* Obj);

    static void reflect(md::Reflector<Radar>& r);

private:
    void createRadarObjects();
    void destroyMarkers();
    void updateMarkers(size_t i);
    int layerNamed(const char* name) const;
    std::string problems() const;

    int radarLayer_ = -1;
    int invisibleLayer_ = -1;
};

}  // namespace game
