/*
 * Runs short scripts through the script runner inside this process and checks the exit code, the
 * error text and the printed output. Code 0 means the script ran to its end, 1 a failed expect,
 * and 2 a script that could not be carried out. Scenes are small JSON strings written to the
 * test's own folder, and the SimProbe component in them records clicks, taps and updates, which
 * scripts read back by path. The store, the platform and the statics carry over from one Run to
 * the next within a test, so scripts that need a clean start begin with reset.
 */
#include <map>

#include "SimFixture.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/ScriptHooks.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"

namespace {
// A game-like component: statics, a live Instance, fields of several kinds and button methods.
class SimProbe : public engine::Component {
  public:
    // Set by Awake and cleared by ResetStatics. With several probes in a scene, the one that wakes
    // last is kept.
    static inline engine::Ref<SimProbe> Instance;
    static inline int clicks = 0;
    static inline int lastLevel = -1;
    static inline bool started = false;
    static inline int taps = 0;
    int updates = 0;
    bool disableCollider = false;
    engine::Vec3 offset{1, 2, 3};
    engine::Ref<engine::GameObject> target;
    std::vector<std::string> names{"a", "b"};

    static void StaticFields(engine::FieldVisitor& v) {
        v.Field("clicks", clicks);
        v.Field("lastLevel", lastLevel);
        v.Field("started", started);
        v.Field("taps", taps);
    }
    // Statics outlive scenes and Run calls, so they have to be put back by hand. The restart test
    // relies on this: one click, a restart, and clicks is 0 again. A new static needs a line here
    // as well as in StaticFields.
    static void ResetStatics() {
        clicks = 0;
        lastLevel = -1;
        started = false;
        taps = 0;
        Instance = nullptr;
    }
    void Awake() override { Instance = this; }
    void Start() override {
        started = true;
        // An object that sets disableCollider must also carry a BoxCollider, because the result is
        // used directly. The flag comes from the scene file, so it is read in Start and not at
        // construction.
        if (disableCollider) gameObject()->GetComponentByName("BoxCollider")->SetEnabled(false);
    }
    void Update() override { updates++; }
    void OnTap() override { taps++; }
    // One list serves both directions: scene files set target and disableCollider through these
    // names, and scripts read updates and names by them. Renaming an entry breaks the scenes and
    // scripts that use it.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("updates", updates);
        v.Field("disableCollider", disableCollider);
        v.Field("offset", offset);
        v.Field("target", target);
        v.Field("names", names);
    }
    // Binds the method names used in a button's onClick entries. The lambdas capture nothing
    // because they touch only statics. MethodInt passes on the entry's arg as a number, so "7" on
    // the level7 button sets lastLevel to 7.
    void Methods(engine::MethodVisitor& m) override {
        m.Method("OnClickPlay", [] { clicks++; });
        m.MethodInt("OnClickLevel", [](int n) { lastLevel = n; });
    }
};
ENGINE_REGISTER_COMPONENT(SimProbe);
engine::StaticReset probeReset("SimProbe", &SimProbe::ResetStatics);

// Leaves the scene it is in for `next` after `delay` seconds, as start-up does.
class SceneLeaver : public engine::Component {
  public:
    std::string next = "Menu";
    float delay = 1;
    void Start() override {
        // The lambda reads next when the delay ends, not when it is scheduled. With delay 1.0 the
        // scene change comes about 60 frames after Start.
        Invoke("leave", delay, [this] { engine::SceneManager::LoadScene(next); });
    }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("next", next);
        v.Field("delay", delay);
    }
};
ENGINE_REGISTER_COMPONENT(SceneLeaver);

// Probe refers to /Board/Car_1, which stands later in the text, so the reference can be resolved
// only once both objects exist. The first three buttons sit at heights 600, 300 and -300, apart
// from each other. closeButton is active itself but its parent panel is not, and OnClickLocked is
// a name that SimProbe does not bind.
constexpr const char* kMenu = R"([
  {"name": "Probe", "components": [{"type": "SimProbe", "fields": {"target": {"ref": "/Board/Car_1"}}}]},
  {"name": "Board", "children": [{"name": "Car_1", "transform": {"position": [1, 0, -2]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "playButton", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 600]}},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": "/Probe"}, "method": "OnClickPlay"}]}}]},
    {"name": "level7", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 300]}},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": "/Probe"}, "method": "OnClickLevel", "arg": "7"}]}}]},
    {"name": "locked", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -300]}},
      {"type": "Button", "fields": {"interactable": false,
                                    "onClick": [{"target": {"ref": "/Probe"}, "method": "OnClickLocked"}]}}]},
    {"name": "panel", "active": false, "children": [
      {"name": "closeButton", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}])";

class ScriptRunnerTest : public SimTest {
  protected:
    // The base class must go first: it sets dir_, under which WriteScene writes. No Loading scene
    // is written here, so a test about start-up adds its own.
    void SetUp() override {
        SimTest::SetUp();
        WriteScene("Menu", kMenu);
        WriteScene("Other", R"([{"name": "Marker"}])");
    }
};

TEST_F(ScriptRunnerTest, ExitCodesAndMessages) {
    struct Case {
        std::string script;
        int code;
        std::string err;  // expected in the error output
    };
    const std::vector<Case> cases{
        {"reset\nscene Menu\nexpect SimProbe.clicks == 0\nexpect @Car_1.active == true\n", 0, ""},
        {"reset\nscene Menu\nexpect SimProbe.clicks == 3\nprint scene\n", 1,
         "test.script:3: expected SimProbe.clicks == 3, actual 0\n"},
        {"reset\nscene Menu\n\nexpect @Car_1.Transform.position ~= 1.0\n", 1,
         "test.script:4: expected @Car_1.Transform.position ~= 1.0, actual [1.0, 0.0, -2.0]"},
        {"reset\nfly away\n", 2, "test.script:2: error: unknown command \"fly\""},
        {"reset\nscene Menu\ntap Nobody\n", 2,
         "test.script:3: error: tap Nobody: no object named \"Nobody\""},
        {"reset\nscene Menu\ntap Car_1\n", 2, "has no enabled BoxCollider"},
        {"reset\nscene Menu\nexpect @Ghost.active == true\n", 2, "no object named \"Ghost\""},
        {"reset\nscene Menu\nexpect @Car_1.Vehicle.canMove == true\n", 2, "has no component Vehicle"},
        {"reset\nscene Menu\nexpect SimProbe.nothing == 1\n", 2, "SimProbe has no field \"nothing\""},
        {"expect NoSuchThing.x == 1\n", 2, "unknown path \"NoSuchThing.x\""},
        {"expect scene is \"Menu\"\n", 2, "unknown comparison is"},
        {"expect scene < \"Menu\"\n", 2, "needs a number"},
        {"expect scene == Menu\n", 2, "expected a value"},
        {"scene Nowhere\n", 2, "there is no scene file"},
        {"wait -1\n", 2, "expected `wait S`"},
        {"frames 1.5\n", 2, "expected `frames N`"},
        {"pref a = 1\npref b 2\n", 2, "test.script:2: error: expected `pref KEY = VALUE`"},
        {"pref big = 3000000000\n", 2, "does not fit"},
        {"clock tomorrow\n", 2, "expected `clock"},
        {"print \"unterminated\n", 2, "test.script:1: error: unterminated"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), c.code) << c.script << err();
        // An empty err is found at position 0, so the first case is decided by its exit code.
        EXPECT_NE(err().find(c.err), std::string::npos) << c.script << "gave: " << err();
        // A failed expect ends the script: nothing after it runs.
        if (c.code == 1) {
            EXPECT_EQ(out(), "");
        }
    }
}

// Covers how values of different kinds compare. Whole numbers equal their float counterparts, an
// object reference compares as the object's name, and has means an element for a list but a
// substring for text, so "en" is found in "Menu". The allowed difference of ~= lies between
// 0.0004, which passes here, and 0.002, which fails below. For closeButton, activeSelf is true
// while active is false because of its parent.
TEST_F(ScriptRunnerTest, ComparisonsOfEveryOperator) {
    // Each line holds; together they cover every operator on the kinds of value paths give.
    EXPECT_EQ(Run(R"(reset
scene Menu
expect SimProbe.started == true
expect SimProbe.lastLevel == -1
expect SimProbe.lastLevel != 0
expect SimProbe.lastLevel < 0
expect SimProbe.lastLevel <= -1
expect SimProbe.clicks >= 0
expect SimProbe.offset.y > 1.5
expect SimProbe.offset.z ~= 3.0004
expect SimProbe.offset == [1, 2, 3]
expect SimProbe.offset.x == 1
expect SimProbe.names has "b"
expect SimProbe.names.count == 2
expect SimProbe.names.last == "b"
expect SimProbe.target == "Car_1"
expect SimProbe.Instance == "Probe"
expect @Probe.SimProbe.names.0 == "a"
expect @Car_1.Transform.worldPosition.z ~= -2.0
expect @playButton.Button.interactable == true
expect @closeButton.activeSelf == true
expect @closeButton.active == false
expect @closeButton.exists == true
expect @nobody.exists == false
expect log has "no Loading scene"
expect scene has "en"
)"),
              0)
        << err();
    // These are failed expectations and not script errors. Comparing a list with > 1 gives code 1,
    // whereas a right-hand side that is no number, as in scene < "Menu", gives code 2.
    const std::vector<std::pair<std::string, std::string>> failing{
        {"expect SimProbe.offset.z ~= 3.002", "actual 3.0"},
        {"expect SimProbe.names has \"c\"", "actual [\"a\", \"b\"]"},
        {"expect SimProbe.names has \"a\"\nexpect log has \"nowhere\"", "test.script:4:"},
        {"expect SimProbe.target == null", "actual \"Car_1\""},
        {"expect SimProbe.names > 1", "actual [\"a\", \"b\"]"},
    };
    for (const auto& [lines, message] : failing) {
        EXPECT_EQ(Run("reset\nscene Menu\n" + lines + "\n"), 1) << lines;
        EXPECT_NE(err().find(message), std::string::npos) << lines << " gave: " << err();
    }
}

// The scene is ready at frame 2 and three clicks add one frame each, which gives 5. playButton is
// clicked once by name and once by its bound method, so clicks is 2.
TEST_F(ScriptRunnerTest, ClickFindsButtonsByNameOrBoundMethodAndRunsOneFrame) {
    EXPECT_EQ(Run(R"(reset
scene Menu
print frame
click playButton
click OnClickPlay
click OnClickLevel
print frame
expect SimProbe.clicks == 2
expect SimProbe.lastLevel == 7
)"),
              0)
        << err();
    EXPECT_EQ(out(), "frame = 2\nframe = 5\n");
    EXPECT_EQ(Run("reset\nscene Menu\nclick locked\n"), 2);
    EXPECT_NE(err().find("\"locked\" is not interactable"), std::string::npos) << err();
    // A button found by its bound method goes through the same check as one found by name, so this
    // way in does not get past interactable.
    EXPECT_EQ(Run("reset\nscene Menu\nclick OnClickLocked\n"), 2);
    EXPECT_NE(err().find("not interactable"), std::string::npos) << err();
    EXPECT_EQ(Run("reset\nscene Menu\nclick closeButton\n"), 2);
    EXPECT_NE(err().find("exists but is inactive"), std::string::npos) << err();
}

// Three cars show the three outcomes: a tap that arrives, one refused because Start switched the
// collider off, and one refused because the object is inactive. The count in taps is static, so it
// adds up the taps of all probes.
TEST_F(ScriptRunnerTest, TapGoesToActiveObjectsWithAnEnabledCollider) {
    WriteScene("Board", R"([
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 20, 0]},
       "components": [{"type": "Camera"}]},
      {"name": "Car_1", "components": [{"type": "BoxCollider"}, {"type": "SimProbe"}]},
      {"name": "Car_2", "components": [{"type": "BoxCollider"},
                                        {"type": "SimProbe", "fields": {"disableCollider": true}}]},
      {"name": "Car_3", "active": false, "components": [{"type": "BoxCollider"}, {"type": "SimProbe"}]}])");
    EXPECT_EQ(Run("reset\nscene Board\ntap Car_1\ntap Car_1\nexpect SimProbe.taps == 2\nprint frame\n"), 0)
        << err();
    EXPECT_EQ(out(), "frame = 4\n");
    EXPECT_EQ(Run("reset\nscene Board\ntap Car_2\n"), 2);
    EXPECT_NE(err().find("tap Car_2: the object has no enabled BoxCollider"), std::string::npos) << err();
    EXPECT_EQ(Run("reset\nscene Board\ntap Car_3\n"), 2);
    EXPECT_NE(err().find("tap Car_3: the object is inactive"), std::string::npos) << err();
}

// The scene command first lets start-up finish. Otherwise the delayed load of Other would replace
// Menu later, in the middle of the script. Updates is 2 because Menu lives through frames 63 and
// 64.
TEST_F(ScriptRunnerTest, SceneLeavesStartUpFirstAndStartsTheScene) {
    WriteScene("Loading", R"([{"name": "Starter", "components": [{"type": "SceneLeaver",
                               "fields": {"next": "Other", "delay": 1.0}}]}])");
    // Start-up waits 1 s in Loading (frames 1-61), Other loads in frame 62, Menu in 63, one frame more.
    EXPECT_EQ(Run(R"(reset
scene Menu
expect scene == "Menu"
expect SimProbe.started == true
expect @Probe.SimProbe.updates == 2
print frame
)"),
              0)
        << err();
    EXPECT_EQ(out(), "frame = 64\n");
    // Already started: only the load.
    EXPECT_EQ(Run("reset\nboot\nexpect scene == \"Loading\"\nwait 2\nscene Other\nprint frame\n"), 0)
        << err();
    EXPECT_EQ(out(), "frame = 121\n");
}

TEST_F(ScriptRunnerTest, StartUpThatNeverLeavesLoadingIsAScriptError) {
    WriteScene("Loading", R"([{"name": "Spinner"}])");
    EXPECT_EQ(Run("reset\nscene Menu\n"), 2);
    EXPECT_NE(
        err().find("test.script:2: error: scene Menu: start-up did not leave the Loading scene within 120"),
        std::string::npos)
        << err();
    // The limit of 120 s at 60 frames a second is 7200 frames, and one more has run by the time
    // the command gives up. Without a limit this script would never end, since nothing in the
    // scene loads another.
    EXPECT_EQ(engine::Time::frameCount, 7201u);
}

// The object's name is a number where text is needed. The error has to give both the command that
// asked for the scene and the file at fault.
TEST_F(ScriptRunnerTest, MalformedSceneIsAScriptErrorNamingTheFile) {
    WriteFile("content/scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": 5}]})");
    EXPECT_EQ(Run("reset\nscene Broken\n"), 2);
    EXPECT_NE(err().find("test.script:2: error: scene Broken: "), std::string::npos) << err();
    EXPECT_NE(err().find("Broken.json"), std::string::npos) << err();
}

// restart clears the scene and the statics but keeps the store and the running clock, while reset
// also empties the store and sets the clock back. The clock reads 04:05:08 because the wait added
// 2 s to 04:05:06. A pref stored as false reads back as 0, and a deleted or unset one as null.
TEST_F(ScriptRunnerTest, ResetEmptiesTheStoreRestartKeepsStoreAndClock) {
    EXPECT_EQ(Run(R"(reset
pref coins = 120
pref volume = 0.75
pref name = "Ann"
pref sound = false
scene Menu
click playButton
clock 2026-02-03T04:05:06
wait 2
restart
expect scene == ""
expect SimProbe.clicks == 0
expect prefs.coins == 120
expect prefs.volume == 0.75
expect prefs.name == "Ann"
expect prefs.sound == 0
expect clock == "2026-02-03T04:05:08"
pref del coins
expect prefs.coins == null
reset
expect prefs.name == null
expect clock == "2026-01-01T12:00:00"
)"),
              0)
        << err();
}

TEST_F(ScriptRunnerTest, SeedsAreAppliedAndLogged) {
    EXPECT_EQ(
        Run("reset 42\nexpect log has \"Random seed 42\"\nrestart\nexpect log has \"Random seed 42\"\n"), 0)
        << err();
    // The seed set by the front end applies even before any reset, and a reset without a number
    // keeps it.
    configure_ = [](lotbreak::ScriptRunner& r) { r.SetSeed(9); };
    EXPECT_EQ(Run("expect log has \"Random seed 9\"\nreset\nexpect log has \"Random seed 9\"\n"), 0) << err();
}

TEST_F(ScriptRunnerTest, PlatformStateFollowsTheScript) {
    // The scripted platform belongs to the process and not to a runner, so this reference shows
    // what each separate Run left behind. The network stays off across restart and comes back with
    // reset.
    auto& platform = engine::ScriptablePlatform::Scripted();
    ASSERT_EQ(Run("reset\nnet off\nmemory 64\n"), 0) << err();
    EXPECT_FALSE(platform.IsNetworkReachable());
    EXPECT_EQ(platform.AvailableMemoryBytes(), 64ll * 1024 * 1024);
    ASSERT_EQ(Run("restart\n"), 0) << err();
    EXPECT_FALSE(platform.IsNetworkReachable());
    ASSERT_EQ(Run("reset\n"), 0) << err();
    EXPECT_TRUE(platform.IsNetworkReachable());
    EXPECT_EQ(Run("net maybe\n"), 2);
}

TEST_F(ScriptRunnerTest, FramesCallbacksAndShotsGoToTheFrontEnd) {
    int frames = 0;
    std::vector<std::string> shots;
    configure_ = [&](lotbreak::ScriptRunner& r) {
        // These callbacks hold references to the locals above, so they may be used only while this
        // test runs.
        r.onFrame = [&] { frames++; };
        r.onShot = [&](const std::string& file) { shots.push_back(file); };
    };
    ASSERT_EQ(Run("reset\nframes 5\nwait 0.4\nshot out/menu.png\nshot /tmp/abs.png\nkey T\n"), 0) << err();
    // 0.4 s at 60 frames a second is 24 frames, and the final 1 is for the key command.
    EXPECT_EQ(frames, 5 + 24 + 1);
    ASSERT_EQ(shots.size(), 2u);
    // A relative shot path is placed under the script's folder, while an absolute one is passed on
    // unchanged.
    EXPECT_EQ(shots[0], (dir_ / "scripts/out/menu.png").string());
    EXPECT_EQ(shots[1], "/tmp/abs.png");
    // The front end can end a script from its frame callback.
    configure_ = [&](lotbreak::ScriptRunner& r) { r.onFrame = [&r] { r.Stop(); }; };
    // Stopping from the callback gives code 2, and the print after it does not run.
    EXPECT_EQ(Run("frames 10\nprint scene\n"), 2);
    EXPECT_EQ(out(), "");
}

// A command hook receives its arguments without the command word, with quotes removed and numbers
// still as text. A path hook receives the whole path, its own prefix included. Either one reports
// failure by returning false and filling error, which ends the script with code 2.
TEST_F(ScriptRunnerTest, SubsystemCommandsAndPathsGoThroughHooks) {
    std::vector<std::string> seen;
    engine::ScriptHooks::RegisterCommand("probe",
                                         [&](const std::vector<std::string>& args, std::string& error) {
                                             seen = args;
                                             if (args.empty()) {
                                                 error = "expected an argument";
                                                 return false;
                                             }
                                             return true;
                                         });
    engine::ScriptHooks::RegisterPath("probed",
                                      [](const std::string& path, nlohmann::json& out, std::string& error) {
                                          if (path == "probed.count") {
                                              out = 3;
                                              return true;
                                          }
                                          error = "unknown " + path;
                                          return false;
                                      });
    ASSERT_EQ(Run("probe set \"two words\" 3\nexpect probed.count == 3\n"), 0) << err();
    EXPECT_EQ(seen, (std::vector<std::string>{"set", "two words", "3"}));
    EXPECT_EQ(Run("probe\n"), 2);
    EXPECT_NE(err().find("test.script:1: error: probe: expected an argument"), std::string::npos) << err();
    EXPECT_EQ(Run("print probed.other\n"), 2);
    EXPECT_NE(err().find("unknown probed.other"), std::string::npos) << err();
}

TEST_F(ScriptRunnerTest, LevelFilesAreTakenFromTheScriptsFolder) {
    // This has to be checked before the registration below, after which a level command exists.
    if (!engine::ScriptHooks::FindCommand("level")) {
        EXPECT_EQ(Run("level 12 levels/two-cars.json\n"), 2);
        EXPECT_NE(err().find("level: the level board is not built yet"), std::string::npos) << err();
    }
    std::vector<std::string> seen;
    engine::ScriptHooks::RegisterCommand("level", [&](const std::vector<std::string>& args, std::string&) {
        seen = args;
        return true;
    });
    ASSERT_EQ(Run("level 12 levels/two-cars.json\n"), 0) << err();
    // The hook gets the file name already joined to the script's folder, while the level number
    // stays as written.
    EXPECT_EQ(seen, (std::vector<std::string>{"12", (dir_ / "scripts/levels/two-cars.json").string()}));
}

TEST_F(ScriptRunnerTest, PrintAndDumpShowValuesAsJson) {
    // Set before the script, which therefore has no reset: that would empty the store. The value
    // is stored as a float but must print as 0.1, without the extra digits that widening to double
    // would show.
    engine::SettingsStore::Current().SetFloat("volume", 0.1f);
    ASSERT_EQ(Run(R"(scene Menu
print SimProbe.offset
print prefs.volume
print prefs.missing
print @Probe.SimProbe.target
print scene
dump
)"),
              0)
        << err();
    const std::string text = out();
    // The printed lines hold no brace, so the first one marks where the dump's JSON begins.
    EXPECT_EQ(text.substr(0, text.find("{")),
              "SimProbe.offset = [1.0, 2.0, 3.0]\nprefs.volume = 0.1\nprefs.missing = null\n"
              "@Probe.SimProbe.target = \"Car_1\"\nscene = \"Menu\"\n");
    auto dump = nlohmann::json::parse(text.substr(text.find("{")));
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["prefs"]["volume"], 0.1);
    EXPECT_EQ(dump["statics"]["SimProbe"]["lastLevel"], -1);
    bool sawProbe = false;
    for (const auto& object : dump["objects"])
        if (object["name"] == "Probe") {
            sawProbe = true;
            // The scene file lists only SimProbe for this object, yet it stands at index 1, after
            // a component that every lookup by position must allow for.
            EXPECT_EQ(object["components"][1]["type"], "SimProbe");
            EXPECT_EQ(object["components"][1]["fields"]["target"], "Car_1");
        }
    EXPECT_TRUE(sawProbe);
}
}  // namespace
