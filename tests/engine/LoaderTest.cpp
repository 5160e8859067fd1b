/*
 * Feeds small scene and prefab files to the loader and checks both what it builds and what it
 * reports. A fault is expected to yield a message with the file and, inside a readable document,
 * the place, while the parts around it still load. The fault table calls SceneBuilder directly;
 * the other scene tests go through SceneManager and run a frame so that the objects exist. The
 * last test covers the process reset that the engine fixture depends on.
 */
#include <string>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {
class Loader : public EngineTest {
  protected:
    // Returns only the first message, or an empty string when the scene loads without errors,
    // which then fails the caller's search for the file name.
    std::string LoadError(const std::string& sceneText) {
        WriteFile("scenes/Bad.json", sceneText);
        auto r = SceneBuilder::LoadSceneFile("Bad");
        return r.errors.empty() ? "" : r.errors.front();
    }
};
}  // namespace

TEST_F(Loader, FaultsNameTheFileThePlaceAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* expectInMessage;
    };
    const Case cases[] = {
        {"{\"name\":\"Bad\",\n \"objects\": [ {\"name\": } ]}", "Bad.json:2:"},
        {R"({"name":"Bad"})", "expected {\"name\": ..., \"objects\": [...]}"},
        {R"({"name":"Bad","objects":[{"name":"a","components":[{"type":"Image","fields":{"fillAmount":"full"}}]}]})",
         "/objects/0/components/0/fields/fillAmount: expected a number, got a string"},
        {R"({"name":"Bad","objects":[{"name":"a","components":[{"type":"Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"name":"Bad","objects":[{"name":"a","components":[{"type":"Image","fields":{"fillMethod":"Diagonal"}}]}]})",
         "expected one of None, Horizontal, Vertical, Radial360"},
        {R"({"name":"Bad","objects":[{"name":"a","children":[{"prefab":"Missing"}]}]})",
         "/objects/0/children/0/prefab:"},
        {R"({"name":"Bad","objects":[{"name":"a","transform":{"position":[1,2]}}]})",
         "/objects/0/transform/position: expected an array of 3 numbers"},
        {R"({"name":"Bad","objects":[{"include":"Nowhere"}]})", "/objects/0/include:"},
        // A number beyond a double once escaped the loader and aborted the window.
        {R"({"name":"Bad","objects":[{"name":"a","components":[{"type":"Image","fields":{"fillAmount":1e400}}]}]})",
         "Bad.json: unreadable JSON"},
        // Every walk over a document recurses: deep nesting is refused before it is parsed.
        {nullptr, "nested deeper than 100 levels"},
    };
    // Built at run time, so its table row holds a null text instead. With 100000 open brackets it
    // is far beyond the limit of 100 levels, and parsing it recursively could exhaust the stack.
    const std::string deep =
        R"({"name":"Bad","objects":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    for (const Case& c : cases) {
        std::string e = LoadError(c.text ? c.text : deep);
        EXPECT_NE(e.find("Bad.json"), std::string::npos) << e;
        EXPECT_NE(e.find(c.expectInMessage), std::string::npos) << "got: " << e;
    }
}

TEST_F(Loader, AFaultyFieldKeepsItsDefaultAndTheRestLoads) {
    WriteFile("scenes/S.json", R"({"name":"S","objects":[{"name":"img","components":[{"type":"Image",
        "fields":{"fillAmount":"x","sprite":"coin"}}]}]})");
    SceneManager::LoadScene("S");
    Engine::RunFrames(1);
    // The load reports the bad fillAmount but does not stop: the sprite after it is still read,
    // and fillAmount keeps the 1.0 it was built with.
    EXPECT_FALSE(SceneManager::lastLoadErrors().empty());
    auto* img = World::FindByName("img")->GetComponent<Image>();
    EXPECT_EQ(img->sprite, "coin");
    EXPECT_EQ(img->fillAmount, 1.0f);
}

TEST_F(Loader, PrefabsIncludesAndOverrides) {
    WriteFile("prefabs/Coin.json",
              R"({"name":"Coin","tag":"Coin","components":[{"type":"Image","fields":{"sprite":"coin"}}]})");
    WriteFile("scenes/Part.json", R"({"name":"Part","objects":[{"name":"fromInclude"}]})");
    // The prefab supplies the tag and the sprite, while this entry replaces the name, the fill
    // amount and the position. The include adds the objects of Part to this scene.
    WriteFile("scenes/S.json", R"({"name":"S","objects":[
        {"prefab":"Coin","name":"Coin_1","fields":{"Image":{"fillAmount":0.5}},"transform":{"position":[1,0,2]}},
        {"include":"Part"}]})");
    SceneManager::LoadScene("S");
    Engine::RunFrames(1);
    // Stops here with the first message, before the lookups below could hit a missing object.
    ASSERT_TRUE(SceneManager::lastLoadErrors().empty()) << SceneManager::lastLoadErrors()[0];
    GameObject* coin = World::FindByName("Coin_1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->tag, "Coin");
    EXPECT_EQ(coin->GetComponent<Image>()->fillAmount, 0.5f);
    EXPECT_EQ(coin->transform()->position(), Vec3(1, 0, 2));
    EXPECT_NE(World::FindByName("fromInclude"), nullptr);
}

TEST_F(Loader, ProcessStateResetRestoresStatics) {
    static int custom = 0;
    // Registers how to restore custom when the process state is reset. Both are static, so the
    // function can reach the variable without capturing it and is registered once.
    static StaticReset reg("LoaderTestStatic", [] { custom = 0; });
    custom = 7;
    Time::timeScale = 0.25f;
    Random::Seed(99);
    // Remembered from before the reset: seeding with 99 again must give the same first number, so
    // the reset leaves nothing behind in the generator.
    int first = Random::Range(0, 1000000);
    Log::Debug("something");
    World::Create("x");
    Engine::RunFrames(3);
    // Called here directly, so the checks see its effect on the values changed above and not that
    // of the fixture's own call.
    ResetProcessState();
    EXPECT_EQ(custom, 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::frameCount, 0u);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_TRUE(World::Objects().empty());
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}
