#include <map>
#include <set>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "game/events/TrophyLeagueManager.h"
#include "menu/MenuFixture.h"

namespace {

// Collects the objects a component's reference fields point at, by the name each should carry: the
// field's, or for the entries of a list the field's with "_N" (N from 1, in list order).
class RefCollector : public engine::FieldVisitor {
  public:
    std::vector<std::pair<std::string, engine::GameObject*>> refs;

    void RefField(const char* name, engine::RefBase& ref, const engine::RefTarget&) override {
        Add(name, ref.GetObject());
    }
    void RefListField(const char* name, const engine::RefListAccess& list,
                      const engine::RefTarget&) override {
        for (size_t i = 0; i < list.size(list.list); ++i)
            Add(std::string(name) + "_" + std::to_string(i + 1), list.at(list.list, i).GetObject());
    }

  private:
    void Add(const std::string& name, engine::Object* object) {
        engine::GameObject* g = dynamic_cast<engine::GameObject*>(object);
        if (auto* c = dynamic_cast<engine::Component*>(object)) g = c->gameObject();
        if (g) refs.emplace_back(name, g);
    }
};

// The menu's, league's, race's, multiplier's and gift screen's components.
const std::set<std::string> kOwnTypes = {"MainMenu",
                                         "LevelButtonsManager",
                                         "LevelButton",
                                         "RestrictBottomScroll",
                                         "TrophyLeagueManager",
                                         "LeagueElement",
                                         "TrophyLevelComplete",
                                         "TrophyLeagueStart",
                                         "GiftScreen",
                                         "UnlockManager",
                                         "LockedImage",
                                         "ChallengeModeButtonsManager",
                                         "ChallengeModeButton",
                                         "Shop",
                                         "SpinWheel",
                                         "MyDailyReward",
                                         "DailyQuestManager",
                                         "QuestObject",
                                         "CustomDailyQuest",
                                         "CustomDailyQuestButton",
                                         "TrophyMultiplier",
                                         "LevelRaceProgress",
                                         "RacePlayer",
                                         "LevelRaceButtons",
                                         "RaceButton"};
// Fields that point at the rows and buttons the code makes (named LevelButton_N, LeagueElement_N,
// RacePlayer_N), the daily reward's tiles, named after their day (Day_1 ... Day_7), and what the
// quest code sets (a quest row's manager, the chest a star flies to).
const std::set<std::string> kMadeByCode = {"playerElement",     "firstElement",  "firstLevelButton",
                                           "secondLevelButton", "rewardButtons", "dailyQuestManager",
                                           "currentGiftIcon",   "racePlayers"};
// A list's entries are collected as FIELD_N.
bool MadeByCode(const std::string& field) {
    for (const std::string& made : kMadeByCode)
        if (field == made || field.rfind(made + "_", 0) == 0) return true;
    return false;
}

class SceneNamingTest : public GameSceneTest {};

// Scripts and tests find objects by the field that refers to them; where two fields name one
// object, it carries one of their names.
TEST_F(SceneNamingTest, EveryReferencedObjectIsNamedAfterAFieldThatRefersToIt) {
    Store().SetInt("currentLevelIndex", 15);
    Store().SetInt("isTrophyOn", 1);
    for (const char* scene : {"MainMenu", "Game"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        // The table's rows exist once it has been shown.
        if (auto* league = lotbreak::TrophyLeagueManager::Instance.get()) league->SetActiveLeagueScreen(true);
        Frames(1);
        std::map<engine::GameObject*, std::set<std::string>> namesOf;
        for (engine::GameObject* g : engine::World::Objects()) {
            if (g->isDestroyed()) continue;
            for (engine::Component* c : g->components()) {
                if (!kOwnTypes.count(c->TypeName())) continue;
                RefCollector refs;
                c->Fields(refs);
                // A field that points at its own object (LockedImage.obj by default) names nothing.
                for (const auto& [field, target] : refs.refs)
                    if (!MadeByCode(field) && target != g)
                        namesOf[target].insert(c->TypeName() + "." + field);
            }
        }
        ASSERT_FALSE(namesOf.empty());
        for (const auto& [target, fields] : namesOf) {
            bool named = false;
            for (const std::string& f : fields) named |= f.substr(f.find('.') + 1) == target->name;
            std::string list;
            for (const std::string& f : fields) list += f + " ";
            EXPECT_TRUE(named) << "object \"" << target->name << "\" is referred to by " << list;
        }
    }
}

}  // namespace
