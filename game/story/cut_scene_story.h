#pragma once
// Cut-scene subtitles: one line after another, each cleared a second after it is typed, the last
// left on screen while the object lists switch. The line index survives a disable, so enabling
// the object again goes on with the line it had reached.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace game {

class CutSceneStory : public md::Behaviour {
public:
    std::vector<std::string> Story;
    md::Handle<md::Text> txt;
    int CurrentIndex = 0;
    std::vector<md::Handle<md::GameObject>> ObjectsToActivate;
    std::vector<md::Handle<md::GameObject>> ObjectsToDeActivate;

    void onEnable() override;

    static void reflect(md::Reflector<CutSceneStory>& r) {
        r.field<&CutSceneStory::Story>("Story")
            .field<&CutSceneStory::txt>("txt")
            .state<&CutSceneStory::CurrentIndex>("CurrentIndex")
            .field<&CutSceneStory::ObjectsToActivate>("ObjectsToActivate")
            .field<&CutSceneStory::ObjectsToDeActivate>("ObjectsToDeActivate")
            .validate<&CutSceneStory::check>();
    }

private:
    md::Routine PlayText();
    std::string check() const;
};

}  // namespace game
