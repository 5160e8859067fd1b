// Inputs the fuzz rounds found that once hung or crashed, kept as fixed cases.
#include "GameTestWorld.h"
#include "engine/SceneBuilder.h"

namespace {

class FoundByFuzzing : public GameTestWorld {};

// Counts in scene values that each build a row (or draw a name) once made a screen build for minutes:
// 2^31 - 1 is cut to what the screen holds, with a clear error.
TEST_F(FoundByFuzzing, HugeCountsInSceneValuesAreCutToWhatTheScreenHolds) {
    struct Case {
        const char* component;
        const char* field;
        int expected;
    };
    const Case cases[] = {
        {"ChallengeModeButtonsManager", "numberofLevels", 1000},
        {"LevelRaceProgress", "numOfPlayers", 100},
        {"TrophyLeagueManager", "numOfPeople", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        engine::ResetProcessState();
        engine::Log::Clear();
        auto object = engine::Json::parse(R"({"name": "probe", "components": [{"type": "", "fields": {}}]})");
        object["components"][0]["type"] = c.component;
        object["components"][0]["fields"][c.field] = 2147483647;
        auto built = engine::SceneBuilder::BuildOne(object, nullptr, "fuzz.json", "");
        ASSERT_TRUE(built.ok()) << built.errors.front();
        Frames(2);
        EXPECT_TRUE(LogHas(std::string(c.component) + ": " + c.field + ": 2147483647 is out of range ["))
            << c.field;
        ASSERT_FALSE(built.roots.empty());
        EXPECT_TRUE(LogHas(std::to_string(c.expected) + " is used"));
    }
}

}  // namespace
