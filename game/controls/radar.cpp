/*
 * Gives each tracked object two markers, a blip and a border marker, and shows one of them by
 * swapping layers. start looks up the layers and builds the markers, fixedUpdate sorts them by
 * distance each physics step, and AddRadarObject and RemoveRadarObject change the set.
 * trackedObjects, radarObjects and borderObjects are matched by index, so a change to one must be
 * made in all three.
 */
#include "game/controls/radar.h"

#include <algorithm>

#include "engine/scene/content_library.h"

namespace game {
namespace {

// The marker and its picture both carry the layer: the camera culls each object on its own.
void setMarkerLayer(md::GameObject& marker, int layer) {
    // layerNamed gives -1 for a missing layer, and the marker then keeps the layer it has.
    if (layer < 0) return;
    marker.setLayer(layer);
    if (md::GameObject* sprite = marker.findChild("radarSprite")) sprite->setLayer(layer);
}

}  // namespace

void Radar::start() {
    radarLayer_ = layerNamed("Radar");
    invisibleLayer_ = layerNamed("Invisible");
    createRadarObjects();
}

int Radar::layerNamed(const char* name) const {
    const md::ContentLibrary* content = engine().content();
    const int layer = content ? content->layerIndex(name) : -1;
    if (layer < 0)
        log().warning(std::string("Radar: the project has no layer \"") + name + "\"; markers keep their layers");
    return layer;
}

void Radar::createRadarObjects() {
    // This only forgets the old markers; destroyMarkers has to run first when any are alive.
    radarObjects.clear();
    borderObjects.clear();
    for (const auto& tracked : trackedObjects) {
        // A tracked object that is already gone keeps its place with empty markers, so the three
        // lists stay index for index.
        md::GameObject* target = tracked.get();
        // Called twice per object for two separate copies. Each is a child of the target, so it
        // moves with it.
        auto copy = [&]() -> md::GameObject* {
            if (!target || !radarPrefab) return nullptr;
            return engine().instantiate(radarPrefab, target->transform().position(), md::Quat::identity(), target);
        };
        radarObjects.emplace_back(copy());
        borderObjects.emplace_back(copy());
    }
}

void Radar::fixedUpdate() {
    if (waitForit) return;
    for (size_t i = 0; i < radarObjects.size(); ++i) updateMarkers(i);
}

void Radar::updateMarkers(size_t i) {
    md::GameObject* blip = radarObjects[i].get();
    md::GameObject* border = i < borderObjects.size() ? borderObjects[i].get() : nullptr;
    if (!blip || !border) return;  // the tracked object was destroyed with its markers
    const md::Vec3 centre = transform().position();
    const md::Vec3 blipPosition = blip->transform().position();
    int blipLayer = radarLayer_;
    int borderLayer = invisibleLayer_;
    // With a switchDistance of 50, an object 80 away hides its blip and shows its border marker 50
    // from the centre; at exactly 50 the blip still shows.
    if (md::distance(blipPosition, centre) > switchDistance) {
        if (md::GameObject* help = helpTransform.get()) {
            // The direction is taken from the helper's own position, so it matches the direction
            // from the centre only when the helper sits there.
            help->transform().lookAt(blipPosition);
            border->transform().setPosition(centre + help->transform().forward() * switchDistance);
        }
        blipLayer = invisibleLayer_;
        borderLayer = radarLayer_;
    }
    setMarkerLayer(*border, borderLayer);
    setMarkerLayer(*blip, blipLayer);
}

void Radar::AddRadarObject(md::GameObject* Obj) {
    // A handle whose object is gone reads as null, so a null Obj would match such an entry in the
    // search below.
    if (!Obj) return;
    if (std::any_of(trackedObjects.begin(), trackedObjects.end(), [&](const auto& h) { return h.get() == Obj; }))
        return;
    // Keeps fixedUpdate off the lists while they are rebuilt.
    waitForit = true;
    destroyMarkers();
    trackedObjects.emplace_back(Obj);
    createRadarObjects();
    waitForit = false;
}

void Radar::destroyMarkers() {
    for (auto* list : {&radarObjects, &borderObjects}) {
        for (auto& marker : *list)
            if (marker) engine().destroy(*marker);
        list->clear();
    }
}

void Radar::RemoveRadarObject(md::GameObject* Obj) {
    // On an inactive radar the call changes nothing, and the object stays tracked.
    if (!gameObject().activeInHierarchy() || !Obj) return;
    auto found =
        std::find_if(trackedObjects.begin(), trackedObjects.end(), [&](const auto& h) { return h.get() == Obj; });
    if (found == trackedObjects.end()) return;
    const auto i = static_cast<size_t>(found - trackedObjects.begin());
    for (auto* list : {&radarObjects, &borderObjects}) {
        // The marker lists can be shorter than trackedObjects, for instance before start has built
        // them.
        if (i >= list->size()) continue;
        if (md::GameObject* marker = (*list)[i].get()) engine().destroy(*marker);
        // Erased even when the marker is already gone, so later entries move down together in all
        // lists.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The iterator is still valid, as the loop erased from the marker lists only.
    trackedObjects.erase(found);
}

// Reports the first missing reference, or an empty string when both are set.
std::string Radar::problems() const {
    if (!radarPrefab) return "Radar needs a radarPrefab (the marker template)";
    if (!helpTransform) return "Radar needs a helpTransform (the object turned towards each blip)";
    return "";
}

void Radar::reflect(md::Reflector<Radar>& r) {
    r.field<&Radar::trackedObjects>("trackedObjects")
        .state<&Radar::radarObjects>("radarObjects")
        .field<&Radar::radarPrefab>("radarPrefab")
        .state<&Radar::borderObjects>("borderObjects")
        .field<&Radar::switchDistance>("switchDistance")
        .field<&Radar::helpTransform>("helpTransform")
        .state<&Radar::waitForit>("waitForit")
        .op<&Radar::AddRadarObject>("AddRadarObject")
        .op<&Radar::RemoveRadarObject>("RemoveRadarObject")
        .validate<&Radar::problems>();
}

}  // namespace game
