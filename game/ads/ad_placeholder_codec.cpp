/*
 * Converts one row of the ad placement table to and from JSON. Reading reports the unknown keys
 * first and then takes the known fields, so a misspelt key does not stop the rest of the row from
 * loading. Networks and placements go through their enum codecs, while the two rotation positions
 * are plain numbers.
 */
#include "game/ads/ad_placeholder_codec.h"

#include <array>

namespace md {
namespace {

using Placeholder = game::AdsManager::AdPlaceholder;

// Must match the keys in read and write: a field read below but left out here would load and still
// be reported as unknown.
constexpr std::array<const char*, 9> kKeys = {
    "adScene",     "interstitialAds", "interstitialFailAd",  "interstitialAdCallIndex",
    "rewardedAds", "rewardedFailAd",  "rewardedAdCallIndex", "bannerAd",
    "bigBannerAd"};

}  // namespace

void Codec<Placeholder>::read(Placeholder& v, const json& j, ReadContext& ctx) {
    // Anything but an object is one error, and the row keeps the values it had.
    if (!j.is_object()) return expectedError(ctx, "an object", j);
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) {
            ReadContext::Scope scope(ctx, key);
            // The message gets the whole key list. For "bannerAds" the error is raised here, and
            // bannerAd below counts as absent.
            ctx.error(unknownNameMessage("field", key, std::vector<std::string>(kKeys.begin(), kKeys.end())));
        }
    }
    md::readOptionalKey(v.adScene, j, "adScene", ctx);
    md::readOptionalKey(v.interstitialAds, j, "interstitialAds", ctx);
    md::readOptionalKey(v.interstitialFailAd, j, "interstitialFailAd", ctx);
    md::readOptionalKey(v.interstitialAdCallIndex, j, "interstitialAdCallIndex", ctx);
    md::readOptionalKey(v.rewardedAds, j, "rewardedAds", ctx);
    md::readOptionalKey(v.rewardedFailAd, j, "rewardedFailAd", ctx);
    md::readOptionalKey(v.rewardedAdCallIndex, j, "rewardedAdCallIndex", ctx);
    md::readOptionalKey(v.bannerAd, j, "bannerAd", ctx);
    md::readOptionalKey(v.bigBannerAd, j, "bigBannerAd", ctx);
}

// Writes all nine keys, even for fields a scene left out, and only keys that read knows.
json Codec<Placeholder>::write(const Placeholder& v) {
    return {{"adScene", Codec<Placeholder::AdScene>::write(v.adScene)},
            {"interstitialAds", Codec<std::vector<Placeholder::InterstitialAdNetwork>>::write(v.interstitialAds)},
            {"interstitialFailAd", Codec<Placeholder::InterstitialAdNetwork>::write(v.interstitialFailAd)},
            {"interstitialAdCallIndex", v.interstitialAdCallIndex},
            {"rewardedAds", Codec<std::vector<Placeholder::RewardedAdNetwork>>::write(v.rewardedAds)},
            {"rewardedFailAd", Codec<Placeholder::RewardedAdNetwork>::write(v.rewardedFailAd)},
            {"rewardedAdCallIndex", v.rewardedAdCallIndex},
            {"bannerAd", Codec<Placeholder::BannerAdNetwork>::write(v.bannerAd)},
            {"bigBannerAd", Codec<Placeholder::BigBannerAdNetwork>::write(v.bigBannerAd)}};
}

}  // namespace md
