/*
 * Runs short scripts against a small scene and checks their exit code, output and error text: 0
 * means every command and expectation held, 2 means a script error. RowList is the component the
 * scripts read, click and call; its registrations below make its fields and methods reachable by
 * name. A script that begins with "reset" starts afresh, while a Run without it continues in the
 * world the previous one left, which some tests use to act from C++ in between.
 */
#include "SimFixture.h"
#include "engine/Component.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "sdk/AdDisplay.h"

namespace {
// A list owner whose methods scripts call, and whose rows' buttons count their presses.
class RowList : public engine::Component {
  public:
    // The object that member methods run on when a script calls them. Awake sets it, so it is null
    // until the scene with the list has loaded, and such a call is then an error.
    static inline engine::Ref<RowList> Instance;
    // Static, so a script reads it as RowList.presses without naming an object. lastGreeting is
    // not offered to scripts and is read from C++ instead.
    static inline int presses = 0;
    static inline std::string lastGreeting;
    int score = 0;

    static void StaticFields(engine::FieldVisitor& v) { v.Field("presses", presses); }
    // Statics outlive a scene, so without this a press count from one script would carry over into
    // the next one.
    static void ResetStatics() {
        presses = 0;
        lastGreeting.clear();
        Instance = nullptr;
    }
    static std::string Version() { return "v2"; }
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // Clears the reference only if it still points here. If a newer list has taken over in its
        // Awake, destroying the old one must not drop it.
        if (Instance.get() == this) Instance = nullptr;
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("score", score); }
    void Methods(engine::MethodVisitor& m) override {
        // The onClick entries in the scene text refer to this method by the same string, so the
        // two have to change together.
        m.Method("OnClickRow", [] { presses++; });
    }

    // Returns the new total, not the points added, and cuts the product towards zero: 3 points at
    // 2.0 give 6, and 1 more at 1 gives 7.
    int AddScore(int points, float factor) { return score += static_cast<int>(points * factor); }
    std::string Greet(const std::string& name, bool loud) const { return loud ? name + "!" : name; }
    // Returns nothing, so calling it from a script prints no line.
    void Remember(const std::string& text) { lastGreeting = text; }
};
// Lets the scene text create the component through its type name "RowList".
ENGINE_REGISTER_COMPONENT(RowList);
engine::StaticReset rowListReset("RowList", &RowList::ResetStatics);
// The names scripts may call. The argument count and types a call must supply come from the C++
// signatures, and an unknown method is answered with this list of names. Version is added as
// static, so it needs no live object.
const engine::ScriptMethods rowListMethods("RowList", [](engine::ScriptMethods::Table& t) {
    t.Add("AddScore", &RowList::AddScore);
    t.Add("Greet", &RowList::Greet);
    t.Add("Remember", &RowList::Remember);
    t.AddStatic("Version", &RowList::Version);
});

// Rows copied from one template share their children's names; the second row keeps an inactive
// stale label before its live one. A notice lies over the third row's button; a scroll view shows
// only part of its content.
constexpr const char* kList = R"([
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 20, 0]}, "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
   "children": [
    {"name": "List", "components": [{"type": "RectTransform"}, {"type": "RowList"}], "children": [
      {"name": "Row_1", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 400]}}], "children": [
        {"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "one"}}]},
        {"name": "rowButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [{"target": {"ref": "/Canvas/List"}, "method": "OnClickRow"}]}}]},
        {"name": "caption", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 300]}},
          {"type": "Text", "fields": {"text": "over the button, takes no input"}}]}]},
      {"name": "Row_2", "children": [
        {"name": "label", "active": false,
         "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "stale"}}]},
        {"name": "box", "children": [
          {"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "two"}}]}]},
        {"name": "rowButton", "active": false, "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
      {"name": "Row_3", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -400]}}], "children": [
        {"name": "rowButton", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "okButton", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 100]}},
          {"type": "Button"}]}]}]},
    {"name": "notice", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -400], "sizeDelta": [600, 300]}}, {"type": "Image"}],
     "children": [
      {"name": "okButton", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 100]}},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "/Canvas/List"}, "method": "OnClickRow"}]}}]}]},
    {"name": "scroller", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [350, 0], "sizeDelta": [200, 200]}}, {"type": "ScrollRect"}],
     "children": [
      {"name": "farButton", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300]}}, {"type": "Button"}]}]}]},
  {"name": "freeCar", "transform": {"position": [-4, 0, 0]}, "components": [{"type": "BoxCollider"}]},
  {"name": "coveredCar", "transform": {"position": [0, 0, -4]}, "components": [{"type": "BoxCollider"}]},
  {"name": "farCar", "transform": {"position": [0, 0, -30]}, "components": [{"type": "BoxCollider"}]}])";

class ScriptLanguageTest : public SimTest {
  protected:
    void SetUp() override {
        // The base set-up runs first; the scene is then written under the name that "scene List"
        // asks for.
        SimTest::SetUp();
        WriteScene("List", kList);
    }
};

TEST_F(ScriptLanguageTest, ObjectPathsReachChildrenThatCopiesShare) {
    // In Row_2 the stale label comes first but is inactive, so the live one inside "box" is
    // chosen, which also shows that a path step may skip a level. Row_3 has no label, and the
    // search must not fall back on another row's. Asking for "exists" on a missing path gives
    // false instead of an error.
    EXPECT_EQ(Run(R"(reset
scene List
expect @Row_1/label.Text.text == "one"
expect @Row_2/label.Text.text == "two"
expect @List/Row_2/box/label.path == "Canvas/List/Row_2/box/label"
expect @Row_2/label.exists == true
expect @Row_2/nothing.exists == false
expect @Row_3/label.exists == false
expect @Row_2/nothing/label.exists == false
click Row_1/rowButton
expect RowList.presses == 1
)"),
              0)
        << err();
    // A message names the first step that failed and the part of the path that was still found:
    // "Row_2/box/nothing" is reported as "nothing" under "Row_2/box". Row_2's only button is
    // inactive, so it is found but refused, unlike a missing one.
    const std::vector<std::pair<std::string, std::string>> errors{
        {"print @Row_2/nothing.active", "@Row_2/nothing.active: no object named \"nothing\" under \"Row_2\""},
        {"print @Row_2/box/nothing.active", "no object named \"nothing\" under \"Row_2/box\""},
        {"print @Row_9/label.active", "no object named \"Row_9\""},
        {"print @Row_2//label.active", "an empty name between slashes"},
        {"click Row_2/nothing", "click Row_2/nothing: no object named \"nothing\" under \"Row_2\""},
        {"click Row_1/label", "has no Button"},
        {"click Row_2/rowButton", "click Row_2/rowButton: the button is inactive"},
        {"tap Row_1/nothing", "tap Row_1/nothing: no object named \"nothing\" under \"Row_1\""},
        {"tap Canvas/freeCar", "no object named \"freeCar\" under \"Canvas\""},
    };
    for (const auto& [line, message] : errors) {
        // Each bad line gets its own run with a fresh scene, because a script stops at its first
        // error.
        EXPECT_EQ(Run("reset\nscene List\n" + line + "\n"), 2) << line;
        EXPECT_NE(err().find(message), std::string::npos) << line << " gave: " << err();
    }
}

TEST_F(ScriptLanguageTest, InputGoesWhereAFingerWouldOrStops) {
    // Of two okButtons, the notice's is the one a finger reaches.
    EXPECT_EQ(Run("reset\nscene List\nclick Row_1/rowButton\ntap freeCar\nclick okButton\n"
                  "expect RowList.presses == 2\n"),
              0)
        << err();
    // Each target exists but lies out of reach. The notice is centred at -400, over Row_3, and its
    // own okButton at -400 + 100 = -300 lies exactly over Row_3's. farButton sits 300 above the
    // centre of a view that is 200 high and so ends at 100. farCar lands at a negative screen
    // height, below the visible area.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"click Row_3/rowButton",
         "click Row_3/rowButton: a finger cannot press \"rowButton\": covered by \"notice\" (Canvas/notice)"},
        {"click Row_3/okButton", "covered by \"okButton\" (Canvas/notice/okButton)"},
        {"click farButton",
         "a finger cannot press \"farButton\": it is scrolled out of view of \"scroller\""},
        {"tap coveredCar", "tap coveredCar: a finger cannot reach it: covered by \"notice\" (Canvas/notice)"},
        {"tap farCar", "tap farCar: a finger cannot reach it: it is off the screen at (540, -2040)"},
    };
    for (const auto& [line, message] : refused) {
        EXPECT_EQ(Run("reset\nscene List\n" + line + "\n"), 2) << line;
        EXPECT_NE(err().find(message), std::string::npos) << line << " gave: " << err();
    }
}

TEST_F(ScriptLanguageTest, InputUnderAFullScreenAdIsRefusedNamingTheAd) {
    ASSERT_EQ(Run("reset\nscene List\n"), 0) << err();
    // The ad is put up from C++ after the scene has loaded. The scripts that follow leave out
    // "reset", as they need this same world with the ad on screen.
    sdk::AdDisplay::Present(sdk::AdNetwork::Max, sdk::AdFormat::Rewarded, true, {});
    // Both kinds of input are tried, since a tap on an object in the world must be stopped just
    // like a click on a button.
    for (const std::string line : {"click Row_1/rowButton", "tap freeCar"}) {
        EXPECT_EQ(Run(line + "\n"), 2) << line;
        EXPECT_NE(
            err().find(line + ": a full-screen rewarded ad (MAX) is on screen; act on it with `ads close`"),
            std::string::npos)
            << err();
    }
    // The same click succeeds once the ad is closed and a short wait has passed. The count of 1
    // also proves that the refused click did not reach the button.
    EXPECT_EQ(Run("ads close\nwait 0.2\nclick Row_1/rowButton\nexpect RowList.presses == 1\n"), 0) << err();
}

TEST_F(ScriptLanguageTest, CallRunsRegisteredMethodsAndPrintsWhatTheyReturn) {
    // Version is called before the scene is loaded, which works only because it is static. The
    // second AddScore passes a whole number for its float factor, which is accepted.
    ASSERT_EQ(Run(R"(reset
call RowList.Version
scene List
call RowList.AddScore 3 2.0
call RowList.AddScore 1 1
call RowList.Greet "Ann \"A\"" true
call RowList.Remember "x\ty"
expect RowList.score == 7
)"),
              0)
        << err();
    // Returned strings are printed quoted and escaped, in the form a script would write them.
    // Remember has no line here, as it returns nothing.
    EXPECT_EQ(out(),
              "RowList.Version = \"v2\"\nRowList.AddScore = 6\nRowList.AddScore = 7\n"
              "RowList.Greet = \"Ann \\\"A\\\"!\"\n");
    // The script's \t has become a real tab before the method receives it.
    EXPECT_EQ(RowList::lastGreeting, "x\ty");
}

TEST_F(ScriptLanguageTest, MalformedCallsAreScriptErrors) {
    // Arguments are not converted to fit: an integer parameter refuses a quoted "3" as well as
    // 1.5, and 3000000000 exceeds the 32-bit maximum of 2147483647. A bare word such as Ann is no
    // value at all; text needs its quotes.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"call", "expected `call Class.Method [ARG...]`"},
        {"call RowList", "expected `call Class.Method [ARG...]`"},
        {"call RowList.", "expected `call Class.Method [ARG...]`"},
        {"call Nobody.Run", "call Nobody.Run: no class \"Nobody\" offers methods to scripts"},
        {"call RowList.Fly",
         "RowList has no script method \"Fly\" (methods: AddScore, Greet, Remember, Version)"},
        {"call RowList.AddScore 3", "call RowList.AddScore: takes 2 arguments, got 1"},
        {"call RowList.AddScore \"3\" 1.0", "argument 1 must be a 32-bit integer, got \"3\""},
        {"call RowList.AddScore 1.5 1.0", "argument 1 must be a 32-bit integer, got 1.5"},
        {"call RowList.AddScore 3000000000 1.0", "argument 1 must be a 32-bit integer, got 3000000000"},
        {"call RowList.Greet \"Ann\" 1", "argument 2 must be true or false, got 1"},
        {"call RowList.Greet Ann true",
         "argument 1 must be an integer, a float, true, false or a \"string\", got Ann"},
        {"call RowList.Remember null", "argument 1 must be"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(Run("reset\nscene List\n" + line + "\n"), 2) << line;
        EXPECT_NE(err().find("test.script:3: error: "), std::string::npos) << line << " gave: " << err();
        EXPECT_NE(err().find(message), std::string::npos) << line << " gave: " << err();
    }
    // A member method needs the live object.
    EXPECT_EQ(Run("reset\ncall RowList.AddScore 1 1.0\n"), 2);
    EXPECT_NE(err().find("call RowList.AddScore: there is no live Instance"), std::string::npos) << err();
}

TEST_F(ScriptLanguageTest, PlatformRootShowsWhatTheGameAskedOfTheDevice) {
    // Fixes the starting values after a reset, so that the later expectations can only come from
    // the calls made below.
    ASSERT_EQ(Run("reset\nexpect platform.openedUrls == []\nexpect platform.screenSleep == true\n"), 0)
        << err();
    // Calls the scripted device directly, as the game would. The next script does not reset, since
    // that would start from the values checked above again.
    auto& p = engine::ScriptablePlatform::Scripted();
    p.OpenURL("https://example.com/app");
    p.Quit();
    p.HeavyHaptic();
    p.HeavyHaptic();
    p.SetOrientation(engine::Platform::Orientation::Landscape);
    p.SetScreenSleep(false);
    // The fire time is in seconds since 1970: day 20454 is 2026-01-01 and the half day makes it
    // 12:00, which the script sees as a date string.
    p.ScheduleNotification({7, "daily", "Come back", "Cars wait", 86400 * 20454.5, 86400});
    // Lists can be searched with "has", counted, and indexed by number from 0; numbers and names
    // keep their types, hence 86400.0 for the float.
    EXPECT_EQ(Run(R"(expect platform.openedUrls has "https://example.com/app"
expect platform.openedUrls.count == 1
expect platform.quitRequests == 1
expect platform.hapticPulses == 2
expect platform.orientation == "Landscape"
expect platform.screenSleep == false
expect platform.notifications.count == 1
expect platform.notifications.0.title == "Come back"
expect platform.notifications.0.channel == "daily"
expect platform.notifications.0.fireAt == "2026-01-01T12:00:00"
expect platform.notifications.0.repeatSeconds == 86400.0
)"),
              0)
        << err();
    // An unknown name is an error rather than an empty value, so a misspelt expectation cannot
    // pass unnoticed.
    EXPECT_EQ(Run("print platform.nothing\n"), 2);
    EXPECT_NE(err().find("cannot take .nothing"), std::string::npos) << err();
}
}  // namespace
