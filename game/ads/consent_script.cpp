#include "game/ads/consent_script.h"

#include "game/ads/ads_manager.h"
#include "game/common/settings_keys.h"

namespace game {

bool ConsentScript::declinedThisRun = false;

bool ConsentScript::showConsent(const md::Settings& settings) { return settings.getInt(keys::kShowConsent, 0) == 0; }

bool ConsentScript::getuserconsent(const md::Settings& settings) { return settings.getInt(keys::kSetConsent, 0) != 0; }

void ConsentScript::start() {
    // "Ask me later" means the next launch: asking again at every return to the menu in the
    // same run would freeze the game each time over a question the player put off.
    bool open = showConsent(settings()) && !declinedThisRun;
    time().setTimeScale(open ? 0.0f : 1.0f);
    if (settings().getInt(keys::kComingFromOtherScene, 0) == 1) {
        settings().setInt(keys::kComingFromOtherScene, 0);
        return;
    }
    if (dialog) dialog->setActive(open);
    if (!open) startWithStoredAnswer();
    log().info("Initailizing start called...");
}

void ConsentScript::startWithStoredAnswer() {
    // Only a stored 1 counts as consent here, while `getuserconsent` takes any value but 0.
    bool given = settings().getInt(keys::kSetConsent, 0) == 1;
    initializeAds(given);
    log().info(given ? "Consent Given as True" : "Consent Given as False");
}

void ConsentScript::initializeAds(bool consent) {
    // A scene without an ad manager simply starts no networks.
    if (AdsManager::Instance) AdsManager::Instance->Initialize(consent);
}

void ConsentScript::closeDialog() {
    if (dialog) dialog->setActive(false);
    time().setTimeScale(1);
}

void ConsentScript::ShowConsentDialog() {
    if (dialog) dialog->setActive(true);
}

void ConsentScript::openPrivacyPolicy() {
    settings().setInt(keys::kShowConsent, 1);
    // The platform refuses anything but a web or store address.
    platform().openAddress(PrivacyPolicy);
}

void ConsentScript::Yes() {
    closeDialog();
    settings().setInt(keys::kShowConsent, 1);
    settings().setInt(keys::kSetConsent, 1);
    initializeAds(true);
    log().info("Consent: Yes pressed Consent Given " + std::to_string(settings().getInt(keys::kSetConsent, 0)));
}

void ConsentScript::No() {
    closeDialog();
    settings().setInt(keys::kShowConsent, 1);
    settings().setInt(keys::kSetConsent, 0);
    log().info("Consent: No pressed Consent Given " + std::to_string(settings().getInt(keys::kSetConsent, 0)));
    initializeAds(false);
}

void ConsentScript::Decline() {
    // The question stays open: it is asked again at the next start.
    closeDialog();
    declinedThisRun = true;
    settings().setInt(keys::kSetConsent, 0);
    log().info("Consent: Decline pressed Consent Given " + std::to_string(settings().getInt(keys::kSetConsent, 0)));
    initializeAds(false);
}

void ConsentScript::onApplicationQuit() {
    if (settings().getInt(keys::kComingFromOtherScene, 0) == 1) settings().setInt(keys::kComingFromOtherScene, 0);
}

void ConsentScript::reflect(md::Reflector<ConsentScript>& r) {
    r.field<&ConsentScript::PrivacyPolicy>("PrivacyPolicy")
        .field<&ConsentScript::dialog>("dialog")
        .op<&ConsentScript::ShowConsentDialog>("ShowConsentDialog")
        .op<&ConsentScript::openPrivacyPolicy>("openPrivacyPolicy")
        .op<&ConsentScript::Yes>("Yes")
        .op<&ConsentScript::No>("No")
        .op<&ConsentScript::Decline>("Decline")
        .classWide(&ConsentScript::resetClassWide);
}

}  // namespace game
