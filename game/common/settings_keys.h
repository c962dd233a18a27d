#pragma once
// The stored settings the game keeps between runs, with their defaults.
namespace game::keys {

inline constexpr const char* kLevelsUnlocked = "LevelsUnlocked";  // highest level that may be played
inline constexpr int kLevelsUnlockedDefault = 1;
inline constexpr const char* kShowAds = "ShowAds";  // 1: the game's callers ask for no interstitials
inline constexpr int kShowAdsDefault = 0;
inline constexpr const char* kPlayedLevelsCount = "PlayedLevelsCount";  // rate-us request counter
inline constexpr const char* kIsShowRateUs = "isShowRateUs";            // absent or 1: the prompt may show
inline constexpr const char* kRateClicked = "RateClicked";
inline constexpr const char* kShowConsent = "showConsent";  // 0: the consent question is still open
inline constexpr const char* kSetConsent = "setConsent";    // 1: consent given
inline constexpr const char* kComingFromOtherScene = "Coming_From_OtherScene";
inline constexpr const char* kScreenshot = "Screenshot";  // number of the next screenshot file
inline constexpr int kScreenshotDefault = 1;

}  // namespace game::keys
