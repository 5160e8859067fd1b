/*
 * Pins down when the engine runs component callbacks, applies destruction and switches scenes.
 * Probe writes each of its callbacks, stamped with the frame number, into one shared list, and the
 * tests compare that list with the exact order they expect. Keeper and Holder serve the tests on
 * objects that survive scene loads and on references inside copied trees. Loads and destruction
 * are requested first and take effect while frames run, so the tests call RunFrames between a
 * request and its check.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {
// Shared by all probes, so it shows their order relative to each other. SetUp empties it, and some
// tests empty it again midway to leave set-up calls out.
std::vector<std::string> calls;

void Record(const std::string& who, const char* what) {
    // An entry reads like "p.Update@2": label, callback, frame.
    calls.push_back(who + "." + what + "@" + std::to_string(Time::frameCount));
}

class Probe : public Component {
  public:
    // Awake runs inside AddComponent, before the caller holds the pointer, so the label has to be
    // in place when the probe is built. Being static, the value outlives a test; code that changes
    // it sets it back to "p".
    static inline std::string nextLabel = "p";
    std::string label = nextLabel;
    bool spawnOnUpdate = false;
    void Awake() override { Record(label, "Awake"); }
    void OnEnable() override { Record(label, "OnEnable"); }
    void Start() override {
        Record(label, "Start");
        // Tick waits before it records, so a probe started in frame 1 logs its first "Seq" in
        // frame 2.
        StartSequence(Tick());
    }
    void Update() override {
        Record(label, "Update");
        if (spawnOnUpdate) {
            // Cleared first, so one request makes one child and not one per frame.
            spawnOnUpdate = false;
            GameObject* g = World::Create("child");
            nextLabel = "c";
            g->AddComponent<Probe>();
            nextLabel = "p";
        }
    }
    void LateUpdate() override { Record(label, "LateUpdate"); }
    void OnDisable() override { Record(label, "OnDisable"); }
    void OnDestroy() override { Record(label, "OnDestroy"); }
    // Lets scene files set these members by name.
    void Fields(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("spawnOnUpdate", spawnOnUpdate);
    }
    Seq Tick() {
        // Never returns by itself; it ends when the engine drops it on deactivation or
        // destruction.
        for (;;) {
            co_await NextFrame();
            Record(label, "Seq");
        }
    }
};
ENGINE_REGISTER_COMPONENT(Probe);

// Keeps the first object created, as the long-lived managers do.
class Keeper : public Component {
  public:
    // Static, so it would carry over from one test to the next; the fixture clears it.
    static inline Ref<Keeper> Instance;
    std::string tagText;
    void Awake() override {
        // A later copy removes itself and returns before touching Instance, so the first one stays
        // registered. Its object is still there until the frame ends.
        if (Instance && Instance.get() != this) {
            World::Destroy(gameObject());
            return;
        }
        Instance = this;
        World::DontDestroyOnLoad(gameObject());
    }
    void Fields(FieldVisitor& v) override { v.Field("tagText", tagText); }
};
ENGINE_REGISTER_COMPONENT(Keeper);

// Holds one reference meant to point into its own object tree and one meant to point outside it,
// which copying must treat differently.
class Holder : public Component {
  public:
    Ref<GameObject> glow;
    Ref<GameObject> outside;
    void Fields(FieldVisitor& v) override {
        v.Field("glow", glow);
        v.Field("outside", outside);
    }
};
ENGINE_REGISTER_COMPONENT(Holder);

class Lifecycle : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        Keeper::Instance = nullptr;
    }
    // The dot is part of the compared prefix, so asking for "a" does not also return the entries
    // of "a2".
    std::vector<std::string> CallsOf(const std::string& label) {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind(label + ".", 0) == 0) out.push_back(c);
        return out;
    }
};
}  // namespace

TEST_F(Lifecycle, CallbacksRunInFrameOrderWithinAndAcrossFrames) {
    WriteFile("scenes/A.json", R"({"name":"A","objects":[{"name":"P","components":[{"type":"Probe"}]}]})");
    SceneManager::LoadScene("A");
    Engine::RunFrames(3);
    // Frame 1 carries the load and the whole start-up. From frame 2 on, the sequence step falls
    // between Update and LateUpdate.
    std::vector<std::string> want = {"p.Awake@1",      "p.OnEnable@1", "p.Start@1",     "p.Update@1",
                                     "p.LateUpdate@1", "p.Update@2",   "p.Seq@2",       "p.LateUpdate@2",
                                     "p.Update@3",     "p.Seq@3",      "p.LateUpdate@3"};
    EXPECT_EQ(calls, want);
}

TEST_F(Lifecycle, ObjectCreatedInUpdateStartsBeforeItsFirstUpdateNextFrame) {
    GameObject* g = World::Create("parent");
    auto* p = g->AddComponent<Probe>();
    p->spawnOnUpdate = true;
    Engine::RunFrames(2);
    // The child is created during frame 1's Update, so it wakes and is enabled at once. Start
    // waits for frame 2, where it still comes before the first Update.
    std::vector<std::string> want = {"c.Awake@1", "c.OnEnable@1", "c.Start@2", "c.Update@2",
                                     "c.LateUpdate@2"};
    EXPECT_EQ(CallsOf("c"), want);
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndAndReferencesReadNull) {
    GameObject* g = World::Create("doomed");
    GameObject* child = World::Create("kid", g->transform());
    Probe::nextLabel = "k";
    child->AddComponent<Probe>();
    Probe::nextLabel = "p";
    Engine::RunFrames(1);
    Ref<GameObject> ref(g);
    Ref<GameObject> childRef(child);
    World::Destroy(g);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Emptied after the request, so what follows shows that a doomed object still gets a full
    // frame before OnDisable and OnDestroy.
    calls.clear();
    Engine::RunFrames(1);
    EXPECT_FALSE(ref);
    // Only the parent was passed to Destroy; the child goes with it.
    EXPECT_FALSE(childRef);
    std::vector<std::string> want = {"k.Update@2", "k.Seq@2", "k.LateUpdate@2", "k.OnDisable@2",
                                     "k.OnDestroy@2"};
    EXPECT_EQ(CallsOf("k"), want);
    EXPECT_EQ(World::FindByName("doomed"), nullptr);
}

// Destroying a component leaves its object and the rest of the world as they were; objects keep
// their creation order when others between them go.
TEST_F(Lifecycle, DestroyedComponentsAndObjectsLeaveTheRestInOrder) {
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
        made.push_back(World::Create(name));
        Probe::nextLabel = name;
        made.back()->AddComponent<Probe>();
        // This label is set after Awake has run, so the second probe's first entries carry the
        // plain name. They are cleared before the counts below.
        made.back()->AddComponent<Probe>()->label = std::string(name) + "2";
    }
    Probe::nextLabel = "p";
    Engine::RunFrames(1);
    // Index 0 is taken on a new object, so the two probes sit at 1 and 2. Removing one brings the
    // size from 3 to 2.
    Ref<Component> kept(made[2]->components()[2]);
    World::Destroy(made[0]->components()[1]);  // a's first probe
    World::Destroy(made[1]);
    World::Destroy(made[3]->components()[2]);  // d's second probe
    Engine::RunFrames(1);
    ASSERT_EQ(made[0]->components().size(), 2u);
    EXPECT_EQ(static_cast<Probe*>(made[0]->components()[1])->label, "a2");
    EXPECT_EQ(made[2]->components().size(), 3u);
    EXPECT_TRUE(kept);
    ASSERT_EQ(made[3]->components().size(), 2u);
    EXPECT_EQ(static_cast<Probe*>(made[3]->components()[1])->label, "d");
    std::vector<std::string> names;
    for (GameObject* g : World::Objects()) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "d"}));
    calls.clear();
    Engine::RunFrames(1);
    // Three entries make one full frame: Update, Seq and LateUpdate.
    EXPECT_EQ(CallsOf("a2").size(), 3u) << "the survivor of a still runs";
    EXPECT_TRUE(CallsOf("b").empty());
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    GameObject* g = World::Create("later");
    Ref<GameObject> ref(g);
    World::Destroy(g, 0.5);
    // At 60 frames per second, 29 frames are about 0.483 and fall short of the delay; the 30th
    // reaches 0.5.
    Engine::RunFrames(29);
    EXPECT_TRUE(ref);
    Engine::RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivationDisablesAndStopsSequencesReactivationEnablesAgain) {
    GameObject* g = World::Create("toggle");
    g->AddComponent<Probe>();
    Engine::RunFrames(1);
    calls.clear();
    // Called between frames, so OnDisable is logged at once under frame 1, the last one that ran.
    // OnEnable follows the same way under frame 3.
    g->SetActive(false);
    Engine::RunFrames(2);
    g->SetActive(true);
    Engine::RunFrames(1);
    // No Update or sequence step while inactive; the sequence is gone after reactivation.
    std::vector<std::string> want = {"p.OnDisable@1", "p.OnEnable@3", "p.Update@4", "p.LateUpdate@4"};
    EXPECT_EQ(calls, want);
}

TEST_F(Lifecycle, ImmediateLoadNextFrameBackgroundOneLaterRepeatIgnored) {
    WriteFile("scenes/A.json", R"({"name":"A","objects":[]})");
    WriteFile("scenes/B.json", R"({"name":"B","objects":[]})");
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("A");
    // A load is only a request until the next frame runs.
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    Engine::RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    auto op = SceneManager::LoadSceneAsync("B");
    SceneManager::LoadSceneAsync("B");
    // The background load lets one more frame pass on the old scene; the second frame switches and
    // marks the operation done.
    Engine::RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    EXPECT_FALSE(op->isDone);
    Engine::RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_TRUE(op->isDone);
    // Four requests were made, but each repeat was dropped, leaving one load of A and one of B.
    EXPECT_EQ(SceneManager::loadCount(), 2);
}

TEST_F(Lifecycle, KeepFirstSingletonSurvivesLoadsAndLaterCopiesGo) {
    WriteFile(
        "scenes/A.json",
        R"({"name":"A","objects":[{"name":"K","components":[{"type":"Keeper","fields":{"tagText":"first"}}]},
                                  {"name":"Plain"}]})");
    WriteFile(
        "scenes/B.json",
        R"({"name":"B","objects":[{"name":"K","components":[{"type":"Keeper","fields":{"tagText":"second"}}]}]})");
    SceneManager::LoadScene("A");
    Engine::RunFrames(1);
    Keeper* first = Keeper::Instance.get();
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("B");
    Engine::RunFrames(2);
    // B brings its own Keeper, which finds Instance taken and destroys itself, so pointer and text
    // are still those of A.
    EXPECT_EQ(Keeper::Instance.get(), first);
    EXPECT_EQ(Keeper::Instance->tagText, "first");
    EXPECT_EQ(World::FindByName("Plain"), nullptr);
    int keepers = 0;
    // Counted by object name, so a rejected copy left behind in the world would show up.
    for (GameObject* g : World::Objects())
        if (g->name == "K") keepers++;
    EXPECT_EQ(keepers, 1);
}

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    // "./glow" is looked up from the object that holds the reference, "/Other" from the top of the
    // scene.
    WriteFile("scenes/A.json", R"({"name":"A","objects":[
      {"name":"Car","components":[{"type":"Holder","fields":{"glow":{"ref":"./glow"},"outside":{"ref":"/Other"}}}],
       "children":[{"name":"glow","active":false}]},
      {"name":"Other"}]})");
    SceneManager::LoadScene("A");
    Engine::RunFrames(1);
    ASSERT_TRUE(SceneManager::lastLoadErrors().empty()) << SceneManager::lastLoadErrors()[0];
    GameObject* car = World::FindByName("Car");
    GameObject* copy = World::Instantiate(car);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h->glow.get(), nullptr);
    // The copy's reference must lead to its own child; pointing at the original's glow would let
    // one car switch the other's light. The target outside the tree stays shared, as the last
    // check shows.
    EXPECT_EQ(h->glow->transform()->parent(), copy->transform());
    EXPECT_NE(h->glow.get(), car->GetComponent<Holder>()->glow.get());
    EXPECT_FALSE(h->glow->activeSelf());
    EXPECT_EQ(h->outside.get(), World::FindByName("Other"));
}

namespace {
TEST_F(Lifecycle, NumberedCopiesCountPerTemplateAndStartAgainWithANewScene) {
    WriteFile("scenes/A.json", R"({"name":"A","objects":[{"name":"Row"},{"name":"Tile"}]})");
    SceneManager::LoadScene("A");
    Engine::RunFrames(1);
    GameObject* row = World::FindByName("Row");
    std::vector<std::string> names;
    // Row comes up again after Tile, so a single shared counter would give Row_3 instead of Row_2.
    for (GameObject* original : {row, World::FindByName("Tile"), row})
        names.push_back(World::InstantiateNumbered(original)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Row_1", "Tile_1", "Row_2"}));
    SceneManager::LoadScene("A");
    Engine::RunFrames(1);
    // The earlier row pointer belonged to the replaced scene, so the template is looked up again.
    EXPECT_EQ(World::InstantiateNumbered(World::FindByName("Row"))->name, "Row_1");
}
}  // namespace
