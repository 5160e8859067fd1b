// Scripts and tests find the level screen's objects by name: every object a field refers to carries
// that field's name, and a button no field refers to carries the name of the method it calls.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

// Parsing is told not to throw. A file that is absent or malformed gives a discarded value, which
// the caller must test before using it.
json LoadScene(const std::string& name) {
    std::ifstream in(std::string(LOTBREAK_DEFAULT_CONTENT) + "/scenes/" + name + ".json");
    return json::parse(in, nullptr, false);
}

struct Reference {
    std::string from;   // the referring component's type and field
    std::string field;  // the field's own name
};

// Collects every reference of the object tree under `path`, keyed by its absolute target.
void CollectRefs(const json& object, const std::string& parentPath,
                 std::map<std::string, std::vector<Reference>>& refs) {
    // Paths start with a slash, so a root named "Canvas" becomes "/Canvas" and its child "Panel"
    // becomes "/Canvas/Panel". Siblings with the same name share one path.
    const std::string path = parentPath + "/" + object.value("name", std::string("?"));
    for (const json& component : object.value("components", json::array())) {
        const std::string type = component.value("type", std::string("?"));
        // The lambda calls itself for nested values, which is why it is held in a std::function
        // and captures by reference.
        std::function<void(const std::string&, const json&)> visit = [&](const std::string& field,
                                                                         const json& v) {
            if (v.is_array()) {
                // Items of an array keep the array's field name, so each object in a list is
                // expected to match the name of the list field.
                for (const json& item : v) visit(field, item);
            } else if (v.is_object() && v.contains("ref")) {
                std::string target = v["ref"].get<std::string>();
                // A target starting with "./" is relative to the object holding the component.
                // Dropping only the dot keeps the slash: "./C" under "/A/B" becomes "/A/B/C".
                if (target.rfind("./", 0) == 0) target = path + target.substr(1);
                refs[target].push_back({type + "." + field, field});
            } else if (v.is_object()) {
                // Inside a nested object the inner key replaces the outer one as the field name.
                for (auto& [inner, value] : v.items()) visit(inner, value);
            }
        };
        // The fields are kept in a named copy because items() only refers to the object, and a
        // temporary could be gone while the loop runs.
        const json fields = component.value("fields", json::object());
        for (auto& [field, value] : fields.items()) visit(field, value);
    }
    for (const json& child : object.value("children", json::array())) CollectRefs(child, path, refs);
}

// Paths are built as in CollectRefs, so a button's key can be looked up directly among the
// references.
void CollectButtons(const json& object, const std::string& parentPath,
                    std::map<std::string, std::set<std::string>>& buttons) {
    const std::string path = parentPath + "/" + object.value("name", std::string("?"));
    for (const json& component : object.value("components", json::array())) {
        if (component.value("type", std::string()) != "Button") continue;
        // The entry is made even when the button has no bindings, so the caller has to expect an
        // empty set.
        auto& methods = buttons[path];
        const json bindings = component.value("fields", json::object()).value("onClick", json::array());
        for (const json& binding : bindings) methods.insert(binding.value("method", std::string()));
    }
    for (const json& child : object.value("children", json::array())) CollectButtons(child, path, buttons);
}
}  // namespace

TEST(LevelSceneNames, ObjectsAreNamedAfterTheirFieldOrTheirButtonsMethod) {
    std::map<std::string, std::vector<Reference>> refs;
    // References are gathered from four scenes into one map, since a field in another scene may
    // point at an object of GameUI.
    for (const char* scene : {"GameUI", "GameBoosters", "GameEvents", "GameQuests"}) {
        json doc = LoadScene(scene);
        ASSERT_FALSE(doc.is_discarded()) << scene;
        for (const json& object : doc["objects"]) CollectRefs(object, "", refs);
    }
    // The loop above has already asserted that this scene parses, so it is not tested again.
    json ui = LoadScene("GameUI");
    std::set<std::string> uiRoots;
    for (const json& object : ui["objects"]) {
        std::string root = "/";
        root += object.value("name", std::string());
        uiRoots.insert(root);
    }

    for (const auto& [target, from] : refs) {
        // The search starts at 1 to pass the leading slash: "/Canvas/Panel" gives "/Canvas". A
        // root has no second slash and gives itself, which the next line uses to skip it.
        const std::string root = target.substr(0, target.find('/', 1));
        if (!uiRoots.count(root) || target == root) continue;  // another scene's object, or a root
        const std::string name = target.substr(target.rfind('/') + 1);
        bool named = false;
        std::string referrers;
        for (const Reference& r : from) {
            // One matching field is enough, so an object shared by fields of different names may
            // carry any one of those names.
            named = named || r.field == name;
            referrers += " " + r.from;
        }
        EXPECT_TRUE(named) << target << " is referred to by" << referrers;
    }

    std::map<std::string, std::set<std::string>> buttons;
    for (const json& object : ui["objects"]) CollectButtons(object, "", buttons);
    for (const auto& [path, methods] : buttons) {
        // A button that a field refers to falls under the field rule above, and one that calls
        // nothing has no method to be named after.
        if (refs.count(path) || methods.empty()) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_TRUE(methods.count(name)) << path << " calls " << *methods.begin();
    }
}
