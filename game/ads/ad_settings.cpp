/*
 * Reads the "ads" object of the project JSON for the running game and checks the same object for
 * the content checker. The game's read is lenient: it keeps the good values, notes the first wrong
 * type and passes over unknown keys. The checker lists each unknown key and each value that is not
 * a string. Both accept a project without the object.
 */
#include "game/ads/ad_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/registry/enum_traits.h"
#include "engine/scene/content_library.h"

namespace game {
namespace {

// Holds the same keys that fromProject reads; one missing here would be reported as unknown by the
// checker.
const std::vector<std::string> kAdKeys = {"admobAppId",       "admobInterstitialId",  "admobBannerId",
                                          "admobBigBannerId", "admobRewardedVideoId", "zorvatAdsId",
                                          "ironSourceAppKey", "appLovinSdkKey",       "uniqueUserId",
                                          "consentExtraKey",  "consentExtraValue"};

// An absent key or a wrong type leaves `out` as it was, which is empty for a fresh AdSettings.
void readString(const nlohmann::json& ads, const char* key, std::string& out, std::string& problem) {
    auto it = ads.find(key);
    if (it == ads.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else if (problem.empty()) problem = std::string("build.json: ads.") + key + ": expected a string";
}

}  // namespace

AdSettings AdSettings::fromProject(const nlohmann::json& project) {
    AdSettings s;
    auto ads = project.is_object() ? project.find("ads") : project.end();
    // No "ads" object is not a problem: the strings stay empty and `problem` too.
    if (!project.is_object() || ads == project.end()) return s;
    if (!ads->is_object()) {
        s.problem = "build.json: ads: expected an object";
        return s;
    }
    readString(*ads, "admobAppId", s.admobAppId, s.problem);
    readString(*ads, "admobInterstitialId", s.admobInterstitialId, s.problem);
    readString(*ads, "admobBannerId", s.admobBannerId, s.problem);
    readString(*ads, "admobBigBannerId", s.admobBigBannerId, s.problem);
    readString(*ads, "admobRewardedVideoId", s.admobRewardedVideoId, s.problem);
    readString(*ads, "zorvatAdsId", s.zorvatAdsId, s.problem);
    readString(*ads, "ironSourceAppKey", s.ironSourceAppKey, s.problem);
    readString(*ads, "appLovinSdkKey", s.appLovinSdkKey, s.problem);
    readString(*ads, "uniqueUserId", s.uniqueUserId, s.problem);
    readString(*ads, "consentExtraKey", s.consentExtraKey, s.problem);
    readString(*ads, "consentExtraValue", s.consentExtraValue, s.problem);
    return s;
}

std::vector<md::ContentError> AdSettings::checkSection(const nlohmann::json& ads) {
    std::vector<md::ContentError> out;
    if (ads.is_null()) return out;
    if (!ads.is_object()) return {{"", "ads", "expected an object of the ad networks' identifiers and keys"}};
    for (auto& [key, value] : ads.items()) {
        // An unknown key gets this one error; its value's type is not looked at.
        if (std::find(kAdKeys.begin(), kAdKeys.end(), key) == kAdKeys.end())
            out.push_back({"", "ads." + key, md::unknownNameMessage("key", key, kAdKeys)});
        else if (!value.is_string()) out.push_back({"", "ads." + key, "expected a string"});
    }
    return out;
}

AdSettings AdSettings::of(md::Engine& engine) {
    // Without a content library a null project is passed, which gives empty settings.
    return fromProject(engine.content() ? engine.content()->project() : nlohmann::json());
}

}  // namespace game
