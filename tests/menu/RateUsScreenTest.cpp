/*
 * Checks the rating prompt: the one level at which it appears, the stars that fill at once, and
 * the reaction about 1.5 s later, which is thanks for any tested rating and the store page for
 * four or five stars. Most tests open the menu through the real scene and tap stars; the last puts
 * the prompt on a bare object and swaps the content folder to feed it bad settings. Opened
 * addresses are read from the scripted platform's list.
 */
#include "game/menu/RateUsScreen.h"
#include "menu/MenuFixture.h"
#include "sdk/AppSettings.h"

namespace {

class RateUsScreenTest : public GameSceneTest {
  protected:
    // The menu as it opens after the player has won level `won` (the map advances the index later).
    void OpenMenuAfterWinning(int won) {
        // Winning level 7 leaves index 6 in the store, the zero-based number of that same level.
        Store().SetInt("currentLevelIndex", won - 1);
        Open("MainMenu");
    }
    static const std::vector<std::string>& OpenedUrls() {
        return engine::ScriptablePlatform::Scripted().openedUrls;
    }
    static int StorePageOpenings() {
        const std::string page = sdk::AppSettings::Get("StorePageURL");
        return static_cast<int>(std::count(OpenedUrls().begin(), OpenedUrls().end(), page));
    }
    // Faces switched on, whether or not their group is on screen.
    static int FilledStars() {
        int n = 0;
        // Find's result is used unchecked, so the scene must hold starFill_1 to starFill_5. Each
        // active one adds 1.
        for (int i = 1; i <= 5; ++i) n += Find("starFill_" + std::to_string(i))->activeSelf();
        return n;
    }
};

TEST_F(RateUsScreenTest, ShowsOnlyAtTheRateUsLevel) {
    for (auto [level, shown] : {std::pair{6, false}, std::pair{7, true}, std::pair{8, false}}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        OpenMenuAfterWinning(level);
        EXPECT_EQ(Active("rateUsScreen"), shown);
    }
}

TEST_F(RateUsScreenTest, RatingsReactAfterTheirDelay) {
    struct Case {
        const char* star;
        int filled;
        int storeOpenings;
    };
    for (Case c : {Case{"star_3", 3, 0}, Case{"star_4", 4, 1}, Case{"star_5", 5, 1}}) {
        SCOPED_TRACE(c.star);
        TearDown();
        SetUp();
        OpenMenuAfterWinning(7);
        ASSERT_TRUE(Click(c.star));
        EXPECT_EQ(FilledStars(), c.filled);
        // With the 0.15 s below this brackets the delay: no reaction by 1.4 s, done by about 1.55
        // s.
        Run(1.4);
        EXPECT_FALSE(Active("thanksParent"));
        EXPECT_EQ(StorePageOpenings(), 0);
        Run(0.15);
        EXPECT_TRUE(Active("thanksParent"));
        EXPECT_FALSE(Active("middleElementsParent"));
        EXPECT_EQ(StorePageOpenings(), c.storeOpenings);
        // The total equals the store page count, so no other address was opened.
        EXPECT_EQ(OpenedUrls().size(), static_cast<size_t>(c.storeOpenings));
        // The prompt stays with its thanks until closed.
        Run(3);
        EXPECT_TRUE(Active("rateUsScreen"));
        ASSERT_TRUE(Click("OnClickClose"));
        EXPECT_FALSE(Active("rateUsScreen"));
    }
}

TEST_F(RateUsScreenTest, AHighThenALowRatingKeepsTheFacesAndOpensTheStoreOnce) {
    OpenMenuAfterWinning(7);
    ASSERT_TRUE(Click("star_5"));
    // Timeline: the fifth star is tapped at 0 s and the second at 0.5 s, so their reactions fall
    // due near 1.5 s and 2.0 s. The checks at about 1.6 s and 2.1 s follow one each, as the second
    // tap does not cancel the first.
    Run(0.5);
    ASSERT_TRUE(Click("star_2"));
    EXPECT_EQ(FilledStars(), 5);
    Run(1.1);
    EXPECT_EQ(StorePageOpenings(), 1);  // the fifth star's reaction
    Run(0.5);
    EXPECT_EQ(StorePageOpenings(), 1);  // the second's only thanks
    EXPECT_TRUE(Active("thanksParent"));
    EXPECT_EQ(FilledStars(), 5);
}

TEST_F(RateUsScreenTest, TheStorePageIsTheAppsOwnHttpsListing) {
    const std::string page = sdk::AppSettings::Get("StorePageURL");
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
}

// The address is a setting; one that is not https is refused with a message naming the setting.
TEST_F(RateUsScreenTest, AStorePageSettingThatIsNotHttpsIsNotOpened) {
    for (const char* address : {"http://example.com/store", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(address);
        TearDown();
        SetUp();
        std::filesystem::create_directories(dir_ / "content");
        WriteFile("content/app.json", std::string("{\"StorePageURL\": \"") + address + "\"}");
        engine::Content::SetRoot((dir_ / "content").string());
        // The settings have to be read again after each change of content root, here and at the
        // end of the round.
        sdk::AppSettings::Reload();
        auto* prompt = engine::World::Create("RateUsScreen")->AddComponent<lotbreak::RateUsScreen>();
        prompt->OnClickStar(4);
        Run(1.6);
        EXPECT_TRUE(OpenedUrls().empty());
        EXPECT_TRUE(LogHas("the setting \"StorePageURL\" in app.json is not an https address"));
        // Puts the default content back for whatever runs next. The checks above are EXPECTs,
        // which do not leave the test, so this is reached even when one fails.
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        sdk::AppSettings::Reload();
    }
}

}  // namespace
