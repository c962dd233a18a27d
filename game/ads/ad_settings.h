#pragma once
// The ad networks' identifiers and keys, and the extra the consenting ad request carries, are
// content: the "ads" object of build.json. They are never written to the log.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/registry/read_context.h"

namespace md {
class Engine;
}

namespace game {

struct AdSettings {
    std::string admobAppId;
    std::string admobInterstitialId;
    std::string admobBannerId;
    std::string admobBigBannerId;
    std::string admobRewardedVideoId;
    std::string zorvatAdsId;
    std::string ironSourceAppKey;
    std::string appLovinSdkKey;
    std::string uniqueUserId;
    // The extra of a request made with the user's consent.
    std::string consentExtraKey;
    std::string consentExtraValue;
    // What is wrong with the "ads" object, with its place in the file; "" when nothing.
    std::string problem;

    static AdSettings fromProject(const nlohmann::json& project);
    static AdSettings of(md::Engine& engine);
    // Every mistake in the "ads" object (null when absent), for the content checker: a value
    // that is not a string, a key the game does not know.
    static std::vector<md::ContentError> checkSection(const nlohmann::json& ads);
};

}  // namespace game
