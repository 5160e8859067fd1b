/*
 * Builds scenes and prefabs through SceneBuilder repeatedly and checks that a later build gives
 * the same objects and the same errors as the first, until a source file changes. EveryField
 * carries the values under test, Dump turns live objects into JSON that can be compared, and
 * ExpectReferencesStayInside compares live pointers, so that a build may not point into an earlier
 * one. Tests write their JSON files before they load them. Builds made within one test stay alive
 * beside each other, so where it matters which build is meant, its own roots are used.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneBuilder.h"
#include "engine/World.h"

using namespace engine;

namespace {
// The scenes give a value by name ("Busy") or by number (2 for Asleep), so the order here must
// match the list passed to v.Enum in Fields.
enum class Mood { Calm, Busy, Asleep };

// A field of every kind the loader knows, so that a replayed build can be compared with a read one.
class EveryField : public Component {
  public:
    struct Row {
        std::string label;
        int count = 0;
        Ref<GameObject> target;
    };
    int i = 1;
    int64_t big = 2;
    float f = 3;
    double d = 4;
    bool b = false;
    std::string s = "default";
    Vec2 v2{1, 2};
    Vec3 v3{1, 2, 3};
    Quat q{1, 0, 0, 0};
    Color c{1, 1, 1, 1};
    PrefabRef prefab;
    std::vector<int> ints{9};
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<Vec3> points;
    Mood mood = Mood::Calm;
    Ref<GameObject> other;
    Ref<Image> image;
    std::vector<Ref<GameObject>> others;
    std::vector<Row> rows;

    // The names are the JSON keys. Dump writes through this same method, so a member left out here
    // takes no part in comparing two builds.
    void Fields(FieldVisitor& v) override {
        v.Field("i", i);
        v.Field("big", big);
        v.Field("f", f);
        v.Field("d", d);
        v.Field("b", b);
        v.Field("s", s);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("q", q);
        v.Field("c", c);
        v.Field("prefab", prefab);
        v.Field("ints", ints);
        v.Field("floats", floats);
        v.Field("strings", strings);
        v.Field("points", points);
        v.Enum("mood", mood, {"Calm", "Busy", "Asleep"});
        v.Field("other", other);
        v.Field("image", image);
        v.Field("others", others);
        // The list is handled through three callbacks: its size, a resize, and a visit of element
        // k. They index rows anew on each call instead of holding element pointers, because a
        // resize may move the elements.
        v.ObjectList(
            "rows", [this] { return rows.size(); }, [this](size_t n) { rows.resize(n); },
            [this](size_t k, FieldVisitor& e) {
                e.Field("label", rows[k].label);
                e.Field("count", rows[k].count);
                e.Field("target", rows[k].target);
            });
    }
};
ENGINE_REGISTER_COMPONENT(EveryField);

// Everything a build made, as text: objects, transforms, components and their fields (references by
// the path of their target, so that two builds compare equal only if each points into itself).
Json Dump(GameObject* g) {
    Json out = {{"name", g->name}, {"tag", g->tag}, {"layer", g->layer}, {"active", g->activeSelf()}};
    const Transform* t = g->transform();
    const Quat r = t->localRotation();
    out["transform"] = {t->localPosition().x, t->localPosition().y, t->localPosition().z, r.w, r.x, r.y, r.z,
                        t->localScale().x,    t->localScale().y,    t->localScale().z};
    // Slot 0 is left out; the transform's values were written by hand above. A component's enabled
    // flag is stored next to its fields so that a difference in it shows too.
    for (size_t k = 1; k < g->components().size(); ++k) {
        Component* c = g->components()[k];
        JsonWriter writer(JsonWriter::Mode::Dump);
        c->Fields(writer);
        out["components"].push_back(
            {{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", writer.result()}});
    }
    for (Transform* child : t->children()) out["children"].push_back(Dump(child->gameObject()));
    return out;
}

// Whether `g` is one of `roots` or below one.
bool Under(GameObject* g, const std::vector<GameObject*>& roots) {
    // Starts with g itself and climbs to the top of the hierarchy; a null g skips the loop and
    // counts as outside.
    for (; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (std::find(roots.begin(), roots.end(), g) != roots.end()) return true;
    return false;
}

class SceneTemplates : public EngineTest {
  protected:
    struct Build {
        Json dump;
        std::vector<std::string> errors;
        std::vector<GameObject*> roots;
    };
    static Build Record(const SceneBuilder::Result& r) {
        Build b{Json::array(), r.errors, r.roots};
        for (GameObject* g : r.roots) b.dump.push_back(Dump(g));
        return b;
    }
    // Each reference of each EveryField in the build points at an object of the same build.
    static void ExpectReferencesStayInside(const Build& b) {
        std::vector<EveryField*> probes;
        for (GameObject* root : b.roots)
            for (EveryField* e : root->GetComponentsInChildren<EveryField>(true)) probes.push_back(e);
        // Without a probe the loop below would check nothing and pass.
        ASSERT_FALSE(probes.empty());
        auto inside = [&](GameObject* g) { return Under(g, b.roots); };
        for (EveryField* e : probes) {
            // Empty references are allowed: the kitchen scene has a null in others, a row without
            // a target, and an other that is overridden with null.
            EXPECT_TRUE(!e->other || inside(e->other.get())) << e->gameObject()->name;
            EXPECT_TRUE(!e->image || inside(e->image->gameObject())) << e->gameObject()->name;
            for (auto& o : e->others) EXPECT_TRUE(!o || inside(o.get()));
            for (auto& row : e->rows) EXPECT_TRUE(!row.target || inside(row.target.get()));
        }
    }
    // Writes a scene that takes the loader through different paths: an include, a prefab used
    // plainly and one with overrides, and references written as /Root/target, ../target and ./eye.
    // The overridden instance turns the prefab's i from 5 to 6, clears other, sets mood by number,
    // and gains a component and a child. It must load without errors, since the tests that use it
    // assert that.
    void WriteKitchen() {
        WriteFile("prefabs/Probe.json", R"({"name":"Probe","tag":"Probe","layer":3,
            "components":[{"type":"EveryField","fields":{"i":5,"s":"from prefab","other":{"ref":"./eye"},
                "rows":[{"label":"p","target":{"ref":"./eye"}}]}},
                {"type":"Image","fields":{"enabled":false,"sprite":"dot"}}],
            "children":[{"name":"eye","components":[{"type":"Image"}]}]})");
        WriteFile("scenes/Part.json", R"({"name":"Part","objects":[{"name":"included","active":false,
            "transform":{"position":[1,2,3],"rotation":[10,20,30],"scale":[2,2,2]}}]})");
        WriteFile("scenes/Kitchen.json", R"({"name":"Kitchen","objects":[
            {"name":"Root","children":[
                {"name":"all","components":[{"type":"EveryField","fields":{
                    "i":7,"big":12345678901,"f":0.5,"d":0.25,"b":true,"s":"text","v2":[3,4],"v3":[5,6,7],
                    "q":[0,90,0],"c":"#336699","prefab":"Probe","ints":[1,2],"floats":[0.5],"strings":["a","b"],
                    "points":[[1,2,3],[4,5,6]],"mood":"Busy","other":{"ref":"/Root/target"},
                    "image":{"ref":"../target","component":"Image"},"others":[{"ref":"/Root/target"},null],
                    "rows":[{"label":"one","count":1,"target":{"ref":"/Root/all"}},{"label":"two"}]}}]},
                {"name":"target","components":[{"type":"Image","fields":{"fillAmount":0.5}}]},
                {"prefab":"Probe","name":"probeCopy","fields":{"EveryField":{"i":6,"other":null,"mood":2}},
                 "components":[{"type":"Image"}],"children":[{"name":"extra"}]}
            ]},
            {"include":"Part"},
            {"prefab":"Probe"}]})");
    }
};
}  // namespace

TEST_F(SceneTemplates, LaterBuildsOfASceneOrPrefabEqualTheFirst) {
    WriteKitchen();
    GameObject* parent = World::Create("parent");
    struct Way {
        const char* name;
        std::function<SceneBuilder::Result()> build;
    };
    const Way ways[] = {
        {"scene file", [] { return SceneBuilder::LoadSceneFile("Kitchen"); }},
        {"prefab", [] { return SceneBuilder::LoadPrefab("Probe", nullptr); }},
        {"prefab under a parent",
         [parent] { return SceneBuilder::LoadPrefab("Probe", parent->transform()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Build first = Record(way.build());
        // The front() in the message is evaluated only when the assertion fails, so an empty error
        // list is not touched.
        ASSERT_TRUE(first.errors.empty()) << first.errors.front();
        ASSERT_FALSE(first.roots.empty());
        ExpectReferencesStayInside(first);
        // The second repeat would show a change that the first one made to what the builder keeps.
        for (int again = 0; again < 2; ++again) {
            Build later = Record(way.build());
            EXPECT_EQ(later.dump, first.dump);
            EXPECT_EQ(later.errors, first.errors);
            ExpectReferencesStayInside(later);
        }
    }
    // The scene read straight from its JSON, with nothing kept, is the same again.
    std::string error;
    const Json* scene = Content::ReadJsonCached(Content::PathOf("scenes/Kitchen.json"), error);
    ASSERT_NE(scene, nullptr) << error;
    Build direct = Record(SceneBuilder::Build((*scene)["objects"], nullptr, "Kitchen.json", "/objects"));
    EXPECT_EQ(direct.dump, Record(SceneBuilder::LoadSceneFile("Kitchen")).dump);
}

TEST_F(SceneTemplates, FaultsAreReportedOnEveryBuildInTheSameOrder) {
    WriteFile("prefabs/Probe.json", R"({"name":"Probe","components":[{"type":"EveryField"}]})");
    // Thirteen faults are planted: seven in a's layer and fields, the unknown type Missing, two in
    // the Probe overrides, an absent prefab, an absent include, and a 7 where an object belongs.
    WriteFile("scenes/Faulty.json", R"({"name":"Faulty","objects":[
        {"name":"a","layer":"top","components":[{"type":"EveryField","fields":{"i":"many","nope":1,
            "ints":[1,"x"],"other":{"ref":"/Nowhere"},"others":[5],"rows":"none"}},{"type":"Missing"}]},
        {"prefab":"Probe","fields":{"Image":{"sprite":"x"},"EveryField":{"mood":"Angry"}}},
        {"prefab":"Absent"},
        {"include":"Absent"},
        7]})");
    auto first = SceneBuilder::LoadSceneFile("Faulty");
    // Asks for ten or more, so the test does not hang on the exact number of messages; the
    // comparison below then covers their texts and order.
    ASSERT_GE(first.errors.size(), 10u);
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(SceneBuilder::LoadSceneFile("Faulty").errors, first.errors);
    // A list that fails half way keeps what was read before the fault, in every build.
    auto* probe = World::FindByName("a")->GetComponent<EveryField>();
    // The 1 was read and replaced the default {9} before "x" stopped the list; i below keeps its
    // default 1 because "many" is not a number.
    EXPECT_EQ(probe->ints, std::vector<int>{1});
    EXPECT_EQ(probe->i, 1);
}

TEST_F(SceneTemplates, AnEditedFileIsReadAgain) {
    struct Edit {
        const char* name;
        const char* file;
        const char* before;
        const char* after;
        const char* objectAfter;
    };
    // Old and new texts have the same length (old and new, oldInc and newInc), so file size alone
    // would not give the edit away. A null before means the file does not exist yet.
    const Edit edits[] = {
        {"the scene", "scenes/Edited.json", R"({"name":"Edited","objects":[{"name":"old"}]})",
         R"({"name":"Edited","objects":[{"name":"new"}]})", "new"},
        {"an included file", "scenes/Inc.json", R"({"name":"Inc","objects":[{"name":"oldInc"}]})",
         R"({"name":"Inc","objects":[{"name":"newInc"}]})", "newInc"},
        {"an include that was missing", "scenes/Late.json", nullptr,
         R"({"name":"Late","objects":[{"name":"late"}]})", "late"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        std::string scene = std::string(e.file) == "scenes/Edited.json" ? "Edited" : "Host";
        WriteFile("scenes/Host.json", R"({"name":"Host","objects":[{"include":"Inc"},{"include":"Late"}]})");
        if (e.before) WriteFile(e.file, e.before);
        // Loaded twice before the edit, so that a kept version has had the chance to be used when
        // the file changes.
        SceneBuilder::LoadSceneFile(scene);
        SceneBuilder::LoadSceneFile(scene);
        WriteFile(e.file, e.after);
        auto r = SceneBuilder::LoadSceneFile(scene);
        bool found = false;
        // Only roots of the last result are searched, because objects of the earlier loads are
        // still in the world. An included object counts as a root here.
        for (GameObject* g : r.roots) found = found || g->name == e.objectAfter;
        EXPECT_TRUE(found);
    }
}

// Prefabs nest at most 16 deep. A prefab kept from a shallow use must not lift that limit where it is
// used deep inside other prefabs.
TEST_F(SceneTemplates, NestingLimitHoldsForKeptPrefabs) {
    const int levels = 18;  // L0 .. L17: L0 from a scene puts L17 at depth 17
    // Level k holds level k + 1 as its only child: L0 becomes
    // {"name":"L0","children":[{"prefab":"L1"}]}, and L17 closes the chain without children.
    for (int k = 0; k < levels; ++k) {
        std::string body = R"({"name":"L)" + std::to_string(k) + "\"";
        if (k + 1 < levels) body += R"(,"children":[{"prefab":"L)" + std::to_string(k + 1) + R"("}])";
        WriteFile("prefabs/L" + std::to_string(k) + ".json", body + "}");
    }
    // Starting at L5 puts L17 at depth 12, inside the limit of 16.
    WriteFile("scenes/Shallow.json", R"({"name":"Shallow","objects":[{"prefab":"L5"}]})");
    WriteFile("scenes/Deep.json", R"({"name":"Deep","objects":[{"prefab":"L0"}]})");
    WriteFile("prefabs/Self.json", R"({"name":"Self","children":[{"prefab":"Self"}]})");
    WriteFile("scenes/Loop.json", R"({"name":"Loop","objects":[{"prefab":"Self"}]})");
    auto tooDeep = [](const SceneBuilder::Result& r) {
        for (const auto& e : r.errors)
            if (e.find("prefabs nest too deeply") != std::string::npos) return true;
        return false;
    };
    // Both orders matter: a full L5 kept from Shallow must not slip into Deep, and a cut chain
    // kept from Deep must not be handed to Shallow.
    for (const char* order : {"shallow first", "deep first"}) {
        SCOPED_TRACE(order);
        SceneBuilder::ClearCache();
        bool shallowFirst = std::string(order) == "shallow first";
        if (shallowFirst) {
            EXPECT_FALSE(tooDeep(SceneBuilder::LoadSceneFile("Shallow")));
        }
        EXPECT_TRUE(tooDeep(SceneBuilder::LoadSceneFile("Deep")));
        EXPECT_TRUE(tooDeep(SceneBuilder::LoadSceneFile("Deep")));
        EXPECT_FALSE(tooDeep(SceneBuilder::LoadSceneFile("Shallow")));
    }
    for (int again = 0; again < 2; ++again) {
        auto r = SceneBuilder::LoadSceneFile("Loop");
        EXPECT_TRUE(tooDeep(r));
        ASSERT_EQ(r.roots.size(), 1u);
        int depth = 0;
        // Follows the first child down and counts objects. Self at depths 0 to 16 gives 17, and
        // the next one is refused.
        for (GameObject* g = r.roots[0]; g; ++depth)
            g = g->transform()->children().empty() ? nullptr : g->transform()->children()[0]->gameObject();
        EXPECT_EQ(depth, 17);
    }
}

// A copy of a live object takes each field as it is (no rounding through text), and its references
// into the copied tree move to the copies while references elsewhere stay.
TEST_F(SceneTemplates, CopiesTakeEveryFieldExactly) {
    WriteKitchen();
    auto built = SceneBuilder::LoadSceneFile("Kitchen");
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    // Root is the first object in the scene and so the first root; included comes from the include
    // and lies outside its tree.
    GameObject* root = built.roots.front();
    auto* all = World::FindByName("all")->GetComponent<EveryField>();
    GameObject* outside = World::FindByName("included");
    // Set in memory, so these values have not been through JSON. Writing the rotation as angles
    // would round it.
    all->q = glm::normalize(Quat(0.9f, 0.1f, 0.3f, 0.2f));
    // 2^53 + 1 is 9007199254740993, the smallest positive integer a double cannot hold; on a way
    // through double it would lose the 1.
    all->big = (int64_t{1} << 53) + 1;
    all->others.push_back(outside);
    GameObject* copy = World::Instantiate(root);
    Build original{Json::array({Dump(root)}), {}, {root}};
    Build copied{Json::array({Dump(copy)}), {}, {copy}};
    EXPECT_EQ(copied.dump, original.dump);
    auto* copiedAll = copy->GetComponentsInChildren<EveryField>(true).front();
    EXPECT_EQ(copiedAll->q, all->q);
    EXPECT_EQ(copiedAll->big, all->big);
    ASSERT_EQ(copiedAll->others.size(), 3u);
    EXPECT_EQ(copiedAll->others.back().get(), outside);
    // The outside reference is meant to stay outside, so it is removed before the check that would
    // reject it. The dump above was already taken.
    copiedAll->others.pop_back();
    ExpectReferencesStayInside(copied);
}
