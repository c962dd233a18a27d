/*
 * Supplies the name tables and the codec declaration that let the ad table's enums and rows pass
 * through the engine's generic JSON code. The AdScene table has a second use: the ad manager takes
 * the number and order of the placement rows from it. Code that reads or writes these types needs
 * this header included first, so that the specialisations are seen.
 */
#pragma once
// How a row of the ad placement table is written in a scene file: an object with the record's
// fields by name, each optional, networks by member name:
//   {"adScene": "Pause", "interstitialAds": ["Admob", "Applovin"], "interstitialFailAd": "Zorvat",
//    "rewardedAds": ["Zorvat"], "rewardedFailAd": "Admob", "bannerAd": "Admob"}
#include "engine/registry/codec.h"
#include "game/ads/ads_manager.h"

template <>
struct md::EnumTraits<game::AdsManager::AdScene> {
    using E = game::AdsManager::AdScene;
    static constexpr const char* typeName = "AdScene";
    // The order is a rule, not a convenience: entry i names the placement expected in row i of
    // adPlaceholdersList. Pause is entry 3, so row 3 must have adScene "Pause".
    static constexpr std::pair<const char*, E> values[] = {
        {"Mainmenu", E::Mainmenu}, {"Loading1", E::Loading1}, {"Loading2", E::Loading2},
        {"Pause", E::Pause},       {"Complete", E::Complete}, {"Fail", E::Fail},
        {"Rewarded", E::Rewarded}, {"AppExit", E::AppExit},   {"SelectionScene", E::SelectionScene}};
};

template <>
struct md::EnumTraits<game::AdsManager::InterstitialAdNetwork> {
    using E = game::AdsManager::InterstitialAdNetwork;
    static constexpr const char* typeName = "InterstitialAdNetwork";
    // "None" is a valid name: such an entry shows nothing but still takes its turn in the
    // rotation.
    static constexpr std::pair<const char*, E> values[] = {
        {"None", E::None}, {"Admob", E::Admob}, {"Zorvat", E::Zorvat}, {"Applovin", E::Applovin}};
};

template <>
struct md::EnumTraits<game::AdsManager::RewardedAdNetwork> {
    using E = game::AdsManager::RewardedAdNetwork;
    static constexpr const char* typeName = "RewardedAdNetwork";
    // "Applovin" is accepted here, though the manager shows no rewarded video for it.
    static constexpr std::pair<const char*, E> values[] = {
        {"None", E::None}, {"Admob", E::Admob}, {"Zorvat", E::Zorvat}, {"Applovin", E::Applovin}};
};

template <>
struct md::EnumTraits<game::AdsManager::BannerAdNetwork> {
    using E = game::AdsManager::BannerAdNetwork;
    static constexpr const char* typeName = "BannerAdNetwork";
    // Banners know one network, so "Applovin" or "Zorvat" is not a name for this type.
    static constexpr std::pair<const char*, E> values[] = {{"None", E::None}, {"Admob", E::Admob}};
};

template <>
struct md::EnumTraits<game::AdsManager::BigBannerAdNetwork> {
    using E = game::AdsManager::BigBannerAdNetwork;
    static constexpr const char* typeName = "BigBannerAdNetwork";
    static constexpr std::pair<const char*, E> values[] = {{"None", E::None}, {"Admob", E::Admob}};
};

// A new field of the record needs a change in the key list, read and write together.
template <>
struct md::Codec<game::AdsManager::AdPlaceholder> {
    static std::string name() { return "ad placement"; }
    static void read(game::AdsManager::AdPlaceholder& v, const json& j, ReadContext& ctx);
    static json write(const game::AdsManager::AdPlaceholder& v);
};
