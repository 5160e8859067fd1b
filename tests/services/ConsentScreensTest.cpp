/*
 * Checks how four dialogs pick a layout for the device orientation, how the no-internet dialog
 * answers its buttons, and how the daily reminder is scheduled. The tests set device state, boot
 * through the shared fixture, and then read the result from world objects, log counts and the
 * calls the device recorded. Device state persists between steps of a test, so the expected counts
 * are running totals.
 */
#include "ServicesFixture.h"
#include "engine/Button.h"
#include "game/services/DailyNotification.h"

namespace {

class ConsentScreensTest : public ServicesTest {
  protected:
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // Looks at direct children only and stops at the first with the given name. It reads that
    // child's own active flag, and a missing layout gives false just like a hidden one.
    static bool LayoutShown(engine::GameObject* dialog, const std::string& layout) {
        for (auto* child : dialog->transform()->children())
            if (child->gameObject()->name == layout) return child->gameObject()->activeSelf();
        return false;
    }
};

TEST_F(ConsentScreensTest, LayoutsFollowTheOrientation) {
    struct Case {
        engine::Platform::Orientation orientation;
        const char* att;
        // The names are compared verbatim with the child objects' names, so a spelling such as
        // "portait" has to match the object exactly.
        const char* customAtt;
        const char* noInternet;
        const char* rateUs;
    };
    for (Case c :
         {Case{engine::Platform::Orientation::Portrait, "portrait", "portait", "portrait", "PortraitDialog"},
          Case{engine::Platform::Orientation::Landscape, "landscape", "landscape", "landscape",
               "LandscapeDialog"}}) {
        // Each orientation gets its own boot. GoogleTest has already run SetUp once by now, so the
        // fixture must tolerate the repeated pair.
        SetUp();
        Device().orientation = c.orientation;
        Steer().consentStatus = sdk::Consent::Status::NotRequired;  // stay on the loading scene
        Boot();
        const std::pair<const char*, const char*> dialogs[] = {{"ATTDialog", c.att},
                                                               {"CustomATT", c.customAtt},
                                                               {"NoInternetDialog", c.noInternet},
                                                               {"RateUsDialog", c.rateUs}};
        for (auto [dialogName, layout] : dialogs) {
            SCOPED_TRACE(dialogName);
            auto* dialog = engine::World::FindByName(dialogName);
            ASSERT_TRUE(dialog);
            dialog->SetActive(true);
            EXPECT_TRUE(LayoutShown(dialog, layout)) << layout;
        }
        TearDown();
    }
}

TEST_F(ConsentScreensTest, RetryHidesTheNoInternetDialogOnlyWhenOnline) {
    Steer().consentStatus = sdk::Consent::Status::NotRequired;
    Boot();
    Frames(2);
    K().EnableNoInternetCheck = true;
    Device().networkReachable = false;
    EXPECT_FALSE(K().isInternetAvailable());
    ASSERT_TRUE(Active("NoInternetDialog"));
    engine::Button::CallMethod(engine::World::FindByName("NoInternetDialog"), "retry", "");
    EXPECT_TRUE(Active("NoInternetDialog"));
    // One line comes from the direct check and one from the retry made while still offline.
    EXPECT_EQ(LogCount("There is No Network Connection."), 2);
    Device().networkReachable = true;
    engine::Button::CallMethod(engine::World::FindByName("NoInternetDialog"), "retry", "");
    EXPECT_FALSE(Active("NoInternetDialog"));
    // Shown again by the next offline check.
    Device().networkReachable = false;
    // The result is ignored here, because the call is made for its side effect on the dialog.
    K().isInternetAvailable();
    EXPECT_TRUE(Active("NoInternetDialog"));
    engine::Button::CallMethod(engine::World::FindByName("NoInternetDialog"), "quite", "");
    EXPECT_EQ(Device().quitRequests, 1);
}

TEST_F(ConsentScreensTest, DailyReminderIsScheduledOncePerRun) {
    Boot();
    ASSERT_EQ(Device().notifications.size(), 1u);
    const auto& n = Device().notifications[0];
    EXPECT_EQ(n.id, 1234);
    EXPECT_EQ(n.channel, "DailyNotification");
    auto* reminder =
        engine::World::FindByName("DailyNotification")->GetComponent<lotbreak::DailyNotification>();
    // Hours are turned into seconds, so 2 would give 7200. The one-second tolerance covers the
    // time between scheduling and reading the clock here.
    EXPECT_NEAR(n.fireAtLocal - engine::Clock::LocalNow(), reminder->Hours * 3600.0, 1.0);
    EXPECT_DOUBLE_EQ(n.repeatSeconds, reminder->Hours * 3600.0);  // and every Hours after that
    EXPECT_EQ(Device().permissionRequests, std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});
    // A second reminder object in the same run does nothing.
    engine::World::Create("again")->AddComponent<lotbreak::DailyNotification>();
    EXPECT_EQ(Device().notifications.size(), 1u);
    EXPECT_EQ(LogCount("Notification: Scheduled Success."), 1);
}

}  // namespace
