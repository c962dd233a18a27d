#pragma once
// Asks once whether ads may be personalised, keeps the answer in the stored settings
// ("showConsent", "setConsent") and starts the ad networks with it. While the question is open
// the game is frozen (time scale 0); once answered, every later start initialises the ads at once
// with the stored answer. The ad manager must exist before this script's first frame.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ConsentScript : public md::Behaviour {
public:
    std::string PrivacyPolicy;          // address of the privacy-policy page
    md::Handle<md::GameObject> dialog;  // the consent panel

    // Declined in this run: a later opening of the menu in the same run does not ask again and
    // starts the ads without consent; the next launch asks again.
    static bool declinedThisRun;

    // The question is still open.
    static bool showConsent(const md::Settings& settings);
    // Consent was given (any stored value but 0).
    static bool getuserconsent(const md::Settings& settings);

    void start() override;
    void onApplicationQuit() override;

    void ShowConsentDialog();
    void openPrivacyPolicy();
    void Yes();
    void No();
    void Decline();

    static void reflect(md::Reflector<ConsentScript>& r);
    static void resetClassWide() { declinedThisRun = false; }

private:
    void closeDialog();
    void initializeAds(bool consent);
    void startWithStoredAnswer();
};

}  // namespace game
