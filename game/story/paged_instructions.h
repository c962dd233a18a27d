#pragma once
// What the two paged instruction presenters share: a page is typed out and the Next button comes
// on; Next (the button, or the Return key) starts the following page at once, even mid-page, and
// after the last page the presenter closes in its own way.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/text.h"

namespace game {

class PagedInstructions : public md::Behaviour {
public:
    std::vector<std::string> Story;
    md::Handle<md::Text> txt;
    md::Handle<md::GameObject> NextBtn;
    int CurrentIndex = 0;  // the next page; kept across a disable
    std::vector<md::Handle<md::GameObject>> ObjectToActivate;
    std::vector<md::Handle<md::GameObject>> ObjectToDeActivate;
    bool WinTrigger = false;

    void update() override;
    void Btn_Next();

protected:
    // The fields and operations both presenters show in scenes, under the same names.
    template <class T>
    static void reflectPages(md::Reflector<T>& r) {
        r.template field<&PagedInstructions::Story>("Story")
            .template field<&PagedInstructions::txt>("txt")
            .template field<&PagedInstructions::NextBtn>("NextBtn")
            .template state<&PagedInstructions::CurrentIndex>("CurrentIndex")
            .template field<&PagedInstructions::ObjectToActivate>("ObjectToActivate")
            .template field<&PagedInstructions::ObjectToDeActivate>("ObjectToDeActivate")
            .template field<&PagedInstructions::WinTrigger>("WinTrigger")
            .template op<&PagedInstructions::Btn_Next>("Btn_Next");
    }
    // After the last page.
    virtual void close() = 0;
    std::string checkPages() const;

private:
    md::Routine PlayText();
};

}  // namespace game
