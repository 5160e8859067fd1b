// Inputs the fuzz rounds found that once hung or crashed, kept as fixed cases.
#include "GameTestWorld.h"
#include "engine/SceneBuilder.h"
#include "game/menu/ChallengeModeButtonsManager.h"

namespace {

class FoundByFuzzing : public GameTestWorld {};

// A challenge count of 2^31 - 1 in the menu scene built rows and read stored marks for minutes.
TEST_F(FoundByFuzzing, AHugeChallengeCountIsCutToWhatTheListHolds) {
    const auto object = engine::Json::parse(R"({"name": "challengeModeButtonsManager",
        "components": [{"type": "ChallengeModeButtonsManager", "fields": {"numberofLevels": 2147483647}}]})");
    auto built = engine::SceneBuilder::BuildOne(object, nullptr, "fuzz.json", "");
    ASSERT_TRUE(built.ok()) << built.errors.front();
    Frames(2);
    auto* manager = lotbreak::ChallengeModeButtonsManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->numberofLevels, 1000);
    EXPECT_TRUE(LogHas("ChallengeModeButtonsManager: numberofLevels: 2147483647 is out of range"));
}

}  // namespace
