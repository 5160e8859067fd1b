#pragma once
#include <string>
#include <vector>

namespace sdk {

// The app's settings for the outside services, read from <content>/app.json: ad-unit ids, SDK and
// developer keys, addresses. They are values of the build, never literals in code, and are never
// written to the log (errors name the key, not the value).
//
// Keys (all strings): "AdmobAppID", "AdmobOpenAdID", "AdmobBannerID", "AdmobBigBannerID",
// "AdmobInterID", "AdmobRVideoID", "AdmobRVInterID", the test-mode units "AdmobTestOpenAdID",
// "AdmobTestBannerID", "AdmobTestInterID", "AdmobTestRVideoID", "AdmobTestRVInterID",
// "ApplovinSDKKey", "ApplovinOpenAdID", "ApplovinBannerUnitID", "ApplovinBigBannerUnitID",
// "ApplovoinInterestitialUnitID", "ApplovoinRewardedVideoUnitID", "AppsFlyerDevKey", "ItunesID",
// "PrivacyPolicyURL", "StorePageURL".
class AppSettings {
  public:
    // The engine's content folder (engine::Content::Root, which apps set from --content).
    static std::string ContentDir();
    static std::string FilePath();

    // The value of `key`; "" (and one error line naming the key) when it is missing or not a text.
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    static std::vector<std::string> Keys();

    // Reads the file again at the next Get (a change of content folder does this by itself).
    static void Reload();
};

}  // namespace sdk
