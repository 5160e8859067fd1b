#include <map>
#include <set>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "game/events/TrophyLeagueManager.h"
#include "menu/MenuFixture.h"

namespace {

// Collects the objects a component's reference fields point at, by field name.
class RefCollector : public engine::FieldVisitor {
  public:
    std::vector<std::pair<std::string, engine::GameObject*>> refs;

    void RefField(const char* name, engine::RefBase& ref, const engine::RefTarget&) override {
        Add(name, ref.GetObject());
    }
    void RefListField(const char* name, const engine::RefListAccess& list,
                      const engine::RefTarget&) override {
        for (size_t i = 0; i < list.size(list.list); ++i) Add(name, list.at(list.list, i).GetObject());
    }

  private:
    void Add(const char* name, engine::Object* object) {
        engine::GameObject* g = dynamic_cast<engine::GameObject*>(object);
        if (auto* c = dynamic_cast<engine::Component*>(object)) g = c->gameObject();
        if (g) refs.emplace_back(name, g);
    }
};

// The menu's, league's and gift screen's components.
const std::set<std::string> kOwnTypes = {"MainMenu",
                                         "LevelButtonsManager",
                                         "LevelButton",
                                         "RestrictBottomScroll",
                                         "TrophyLeagueManager",
                                         "LeagueElement",
                                         "TrophyLevelComplete",
                                         "TrophyLeagueStart",
                                         "GiftScreen",
                                         "Shop",
                                         "SpinWheel",
                                         "MyDailyReward"};
// Fields that point at the rows and buttons the code makes (named LevelButton_N, LeagueElement_N),
// and the daily reward's tiles, named after their day (Day_1 ... Day_7).
const std::set<std::string> kMadeByCode = {"playerElement", "firstElement", "firstLevelButton",
                                           "secondLevelButton", "rewardButtons"};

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
                for (const auto& [field, target] : refs.refs)
                    if (!kMadeByCode.count(field)) namesOf[target].insert(c->TypeName() + "." + field);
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
