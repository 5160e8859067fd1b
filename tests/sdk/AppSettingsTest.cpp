/*
 * Checks how service IDs and keys are read from an app.json file under the content root, and what
 * is logged when an entry or the whole file is unusable. Tests read the file at the usual root or
 * write their own into a temporary folder, point the root there and reload. The root is
 * process-wide, so teardown puts the earlier one back.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "StandInFixture.h"
#include "engine/Content.h"
#include "engine/Log.h"
#include "sdk/AppSettings.h"

namespace {
using sdk::AppSettings;

class AppSettingsTest : public StandInTest {
  protected:
    void SetUp() override {
        StandInTest::SetUp();
        // Has to be read before a test moves the root, since UseFile overwrites it.
        original = AppSettings::ContentDir();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("lotbreak-sdk-settings-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::Content::SetRoot(original);
        std::filesystem::remove_all(dir);
        StandInTest::TearDown();
    }
    void UseFile(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Reload reads it.
        std::ofstream(dir / "app.json") << text;
        engine::Content::SetRoot(dir.string());
        AppSettings::Reload();
    }
    std::string original;
    std::filesystem::path dir;
};

TEST_F(AppSettingsTest, TheShippedFileHasEveryIdAndKeyTheServicesUse) {
    for (const char* key : {"AdmobOpenAdID",
                            "AdmobBannerID",
                            "AdmobBigBannerID",
                            "AdmobInterID",
                            "AdmobRVideoID",
                            "AdmobRVInterID",
                            "AdmobTestOpenAdID",
                            "AdmobTestBannerID",
                            "AdmobTestInterID",
                            "AdmobTestRVideoID",
                            "AdmobTestRVInterID",
                            "ApplovinSDKKey",
                            "ApplovinOpenAdID",
                            "ApplovinBannerUnitID",
                            "ApplovinBigBannerUnitID",
                            "ApplovoinInterestitialUnitID",
                            "ApplovoinRewardedVideoUnitID",
                            "AppsFlyerDevKey",
                            "ItunesID",
                            "PrivacyPolicyURL"}) {
        EXPECT_FALSE(AppSettings::Get(key).empty()) << key;
    }
    // An empty log also shows that no entry was refused for having the wrong type.
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(AppSettingsTest, AMissingKeyNamesTheKeyButNoValueIsEverLogged) {
    UseFile(R"({"ApplovinSDKKey": "secret-key-value", "Count": 3})");
    EXPECT_EQ(AppSettings::Get("ApplovinSDKKey"), "secret-key-value");
    EXPECT_EQ(AppSettings::Get("AppsFlyerDevKey"), "");
    // The same missing key is asked for twice on purpose: the second lookup must not add a second
    // log line.
    EXPECT_EQ(AppSettings::Get("AppsFlyerDevKey"), "");
    EXPECT_FALSE(AppSettings::Has("Count")) << "a non-text value is refused";
    int missing = 0;
    for (const auto& line : engine::Log::Lines()) {
        EXPECT_EQ(line.text.find("secret-key-value"), std::string::npos);
        missing += line.text.find("\"AppsFlyerDevKey\" is missing") != std::string::npos;
    }
    EXPECT_EQ(missing, 1) << "reported once";
    EXPECT_TRUE(engine::Log::Contains("/Count must be a string"));
}

TEST_F(AppSettingsTest, AnUnreadableFileGivesEmptySettingsAndAClearError) {
    UseFile("{ not json");
    // A lookup still answers with an empty string when the file cannot be parsed, so callers need
    // no separate failure path.
    EXPECT_EQ(AppSettings::Get("AdmobInterID"), "");
    EXPECT_TRUE(engine::Log::Contains("is not a JSON object"));
    EXPECT_TRUE(engine::Log::Contains((dir / "app.json").string()));
}

}  // namespace
