/*
 * Turns scene JSON into a flat list of steps and plays that list to build objects. Compiler walks
 * the JSON once and appends an Op for each action or error. Run plays the ops in order, holding
 * the current object, the stack of parents, and the references and errors gathered so far. A kept
 * prefab template is played by a step of its own within the same Run, so later steps can change
 * the object it made. Nesting depth is tracked while compiling, to decide whether a kept template
 * may be used at another depth.
 */
#include "engine/SceneTemplate.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/FieldTape.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {
namespace {
// Prefabs inside prefabs and includes inside includes stop here (a prefab that uses itself).
constexpr int kMaxNesting = 16;

// A component's fields as content gives them, with the tape of their first read.
struct FieldSet {
    const Json* json;  // valid while the template is up to date; unused once the tape is made
    std::string where;
    FieldTape tape;
};
}  // namespace

// One build step. Apart from those that create, clear or switch the current object, steps apply to
// whatever object the steps before them left current.
struct SceneTemplate::Op {
    enum class Code {
        Error,
        Create,
        Name,
        Tag,
        Layer,
        Active,
        Transform,
        Component,
        Override,
        Enter,
        Leave,
        Run,
        Null,
        Root
    };
    Code code;
    std::string text;   // the message, name, tag or component type
    std::string where;  // Component, Override: the place, for the message when there is no such component
    int number = 0;     // Layer; Active (0 or 1)
    const TypeInfo* type = nullptr;  // Component: `text` looked up once it is registered
    std::unique_ptr<FieldSet> fields;
    std::shared_ptr<SceneTemplate> sub;  // Run
};

// Turns content JSON into steps, walking it the way the objects are built.
class SceneTemplate::Compiler {
  public:
    Compiler(SceneTemplate& t, int depth) : t_(t), depth_(depth) { t_.startDepth_ = depth; }

    // Compiles one object; false when it makes none (every fault is already a step).
    bool Object(const Json& j, const std::string& where) {
        if (!j.is_object()) return Fail(where + ": expected an object");
        // An include stands for other objects, so the remaining keys of this entry are not read.
        if (j.contains("include")) return Include(j, where);
        if (j.contains("prefab")) return Prefab(j, where);
        Emit(Op::Code::Create);
        Header(j, where);
        ComponentsAndChildren(j, where);
        return true;
    }
    // Callers that need more than the text set it on ops_.back() right after; a reference to it
    // holds only until the next Emit, which may move the vector.
    void Emit(Op::Code code, std::string text = {}) {
        t_.ops_.push_back(Op{code, std::move(text), {}, 0, nullptr, nullptr, nullptr});
    }

  private:
    // The error is a step, so each build reports it in its place among the errors found while
    // building. The Null keeps the build in line with the `false` returned: no earlier object
    // stays current.
    bool Fail(std::string message) {
        Emit(Op::Code::Error, std::move(message));
        Emit(Op::Code::Null);
        return false;
    }
    // Tests the depth of the place that uses the prefab; the body then sits one deeper. Depths 0
    // to 16 pass, 17 fails.
    bool Nested(const std::string& where) {
        t_.deepestCheck_ = std::max(t_.deepestCheck_, depth_);
        if (depth_ <= kMaxNesting) return true;
        t_.hitNestingLimit_ = true;
        return Fail(where + "/prefab: prefabs nest too deeply (a prefab uses itself?)");
    }
    std::unique_ptr<FieldSet> Fields(const Json& j, std::string where) {
        return std::make_unique<FieldSet>(FieldSet{&j, std::move(where), {}});
    }

    // For a prefab this runs after the body's own steps, so values given where it is used replace
    // the prefab's, and absent keys leave them alone.
    void Header(const Json& j, const std::string& where) {
        Text(j, "name", Op::Code::Name, where);
        Text(j, "tag", Op::Code::Tag, where);
        if (j.contains("layer")) {
            if (j["layer"].is_number_integer()) {
                Emit(Op::Code::Layer);
                t_.ops_.back().number = j["layer"].get<int>();
            } else {
                Emit(Op::Code::Error, where + "/layer: expected an integer");
            }
        }
        if (j.contains("transform")) {
            Emit(Op::Code::Transform);
            t_.ops_.back().fields = Fields(j["transform"], where + "/transform");
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) {
                Emit(Op::Code::Active);
                t_.ops_.back().number = j["active"].get<bool>() ? 1 : 0;
            } else {
                Emit(Op::Code::Error, where + "/active: expected true or false");
            }
        }
    }
    void Text(const Json& j, const char* key, Op::Code code, const std::string& where) {
        if (!j.contains(key)) return;
        if (j[key].is_string())
            Emit(code, j[key].get<std::string>());
        else
            Emit(Op::Code::Error, where + "/" + key + ": expected a string");
    }

    void ComponentsAndChildren(const Json& j, const std::string& where) {
        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) {
                Emit(Op::Code::Error, where + "/components: expected an array");
            } else {
                for (size_t i = 0; i < comps.size(); ++i)
                    Component(comps[i], where + "/components/" + std::to_string(i));
            }
        }
        if (!j.contains("children")) return;
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            Emit(Op::Code::Error, where + "/children: expected an array");
            return;
        }
        Emit(Op::Code::Enter);
        // A faulty child does not stop its siblings, since its result is not looked at here.
        for (size_t i = 0; i < kids.size(); ++i) Object(kids[i], where + "/children/" + std::to_string(i));
        Emit(Op::Code::Leave);
    }
    void Component(const Json& cj, const std::string& at) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Emit(Op::Code::Error, at + ": expected {\"type\": \"Name\", \"fields\": {...}}");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        // Only the name is stored: the type is looked up when building, so it need not be
        // registered yet.
        Emit(Op::Code::Component, type);
        Op& op = t_.ops_.back();
        op.where = at;
        if (cj.contains("fields")) op.fields = Fields(cj["fields"], at + "/fields");
    }

    // The step order gives the place of use the last word: the prefab's own object, then the
    // header values, then field overrides, then added components and children. As overrides come
    // before the additions, they find only components the prefab brought.
    bool Prefab(const Json& j, const std::string& where) {
        if (!j["prefab"].is_string()) return Fail(where + "/prefab: expected a prefab name");
        std::string name = j["prefab"].get<std::string>();
        std::string error;
        const Json* prefab = SceneBuilder::Prefab(name, error);
        if (!prefab) return Fail(where + "/prefab: " + error);
        if (!Nested(where)) return false;
        // Without an object the steps below would act on a null current object.
        if (!PrefabBody(name, *prefab)) return false;
        Header(j, where);
        if (j.contains("fields")) {
            const Json& overrides = j["fields"];
            if (!overrides.is_object()) {
                Emit(Op::Code::Error, where + "/fields: expected {\"ComponentType\": {...}}");
            } else {
                for (auto it = overrides.begin(); it != overrides.end(); ++it) {
                    std::string at = where + "/fields/" + it.key();
                    Emit(Op::Code::Override, it.key());
                    Op& op = t_.ops_.back();
                    op.where = at;
                    op.fields = Fields(it.value(), at);
                }
            }
        }
        ComponentsAndChildren(j, where);
        return true;
    }
    // The prefab's own object: its kept template when that builds the same at this depth, else
    // compiled here (a prefab that uses itself is only ever compiled in place).
    bool PrefabBody(const std::string& name, const Json& prefab) {
        const int depth = depth_ + 1;
        std::string error;
        std::shared_ptr<SceneTemplate> kept = SceneBuilder::PrefabTemplate(name, error);
        if (kept && kept->FitsAtDepth(depth)) {
            Emit(Op::Code::Run);
            t_.ops_.back().sub = kept;
            // Dependencies are copied up, so this template goes stale with the nested one and
            // UpToDate need not look into `sub`.
            for (const auto& d : kept->dependencies_) t_.DependOn(d.first, d.second);
            // Moves the kept depth from where it was compiled to this place: compiled at 1 with
            // its deepest test at 3 and used at 5, it counts as 3 - 1 + 5 = 7.
            if (kept->deepestCheck_ >= 0)
                t_.deepestCheck_ =
                    std::max(t_.deepestCheck_, kept->deepestCheck_ - kept->startDepth_ + depth);
            return kept->makesObject_;
        }
        // The body is compiled one level deeper, so a prefab that uses itself climbs on each round
        // until Nested stops it.
        depth_ = depth;
        bool made = Object(prefab, Content::PathOf("prefabs/" + name + ".json") + ": ");
        depth_ = depth - 1;
        return made;
    }

    // {"include": "NAME"}: the objects of content/scenes/NAME.json stand here.
    bool Include(const Json& j, const std::string& where) {
        if (!j["include"].is_string()) return Fail(where + "/include: expected a scene file name");
        std::string name = j["include"].get<std::string>();
        // The same limit as in Nested, so a scene that includes itself ends in an error and not in
        // endless recursion.
        if (!Content::IsPlainName(name) || depth_ > kMaxNesting) {
            t_.deepestCheck_ = std::max(t_.deepestCheck_, depth_);
            if (depth_ > kMaxNesting) t_.hitNestingLimit_ = true;
            return Fail(where + "/include: bad or too deeply nested include \"" + name + "\"");
        }
        t_.deepestCheck_ = std::max(t_.deepestCheck_, depth_);
        std::string path = Content::PathOf("scenes/" + name + ".json");
        std::string error;
        uint64_t version = 0;
        const Json* inc = Content::ReadJsonCached(path, error, &version);
        // Noted before the failure is handled: a missing file is a dependency too, so the template
        // goes stale once the file appears.
        t_.DependOn(path, inc ? version : 0);
        if (!inc) return Fail(where + "/include: " + error);
        if (!inc->is_object() || !inc->contains("objects") || !(*inc)["objects"].is_array())
            return Fail(path + ": expected {\"name\": ..., \"objects\": [...]}");
        const Json& objects = (*inc)["objects"];
        // No object step follows, so the current object has to be cleared to match the `false`
        // returned.
        if (objects.empty()) Emit(Op::Code::Null);
        depth_++;
        // The last object decides, as it is the one left current: a good object followed by a
        // faulty one gives false, though the first is still built.
        bool last = false;
        for (size_t i = 0; i < objects.size(); ++i)
            last = Object(objects[i], path + ": /objects/" + std::to_string(i));
        depth_--;
        return last;
    }

    SceneTemplate& t_;
    int depth_;
};

// The state of one build from a template and its nested ones.
class SceneTemplate::Run {
  public:
    // A null parent stays at the bottom of the stack and marks top-level objects as scene roots.
    explicit Run(Transform* parent) : parents_{parent} {}

    void Steps(SceneTemplate& t) {
        for (Op& op : t.ops_) Step(op, t.keepTapes_);
    }
    // Resolves references across the build, then lets the objects awake.
    SceneBuilder::Result Finish() {
        // Must come before the moves below, since it reads roots_ and may add to errors_.
        ResolveRefs();
        return {std::move(roots_), std::move(errors_)};
    }
    // Records the current object as a root when building under a parent. Without a parent, Create
    // has already recorded it, and the test on the front keeps it from being listed twice.
    void RootAtEnd() {
        if (result_ && parents_.front()) roots_.push_back(result_);
    }

  private:
    void Step(Op& op, bool keepTapes) {
        switch (op.code) {
            case Op::Code::Error:
                errors_.push_back(op.text);
                break;
            case Op::Code::Create:
                result_ = World::Create("GameObject", parents_.back());
                if (!parents_.back()) roots_.push_back(result_);
                break;
            case Op::Code::Name:
                result_->name = op.text;
                break;
            case Op::Code::Tag:
                result_->tag = op.text;
                break;
            case Op::Code::Layer:
                result_->layer = op.number;
                break;
            case Op::Code::Active:
                result_->SetActive(op.number != 0);
                break;
            case Op::Code::Transform:
                Read(*op.fields, *result_->transform(), keepTapes);
                break;
            case Op::Code::Component:
                // A found type is kept for later builds; one not found stays null and is looked up
                // again next time.
                if (!op.type) op.type = TypeRegistry::Find(op.text);
                if (engine::Component* c = result_->AddComponentOfType(op.type)) {
                    if (op.fields) Read(*op.fields, *c, keepTapes);
                } else {
                    errors_.push_back(op.where + "/type: unknown component type \"" + op.text + "\"");
                }
                break;
            case Op::Code::Override:
                if (engine::Component* c = result_->GetComponentByName(op.text))
                    Read(*op.fields, *c, keepTapes);
                else
                    errors_.push_back(op.where + ": the prefab has no such component");
                break;
            case Op::Code::Enter:
                // Building the children overwrites result_, so the object is saved beside its
                // transform. Leave brings it back, and a prefab's overrides then reach it and not
                // its last child.
                saved_.push_back(result_);
                parents_.push_back(result_->transform());
                break;
            case Op::Code::Leave:
                result_ = saved_.back();
                saved_.pop_back();
                parents_.pop_back();
                break;
            case Op::Code::Run:
                // The nested steps share this Run's stack and results but use their own template's
                // tapes, so a tape recorded there serves other templates that run the same prefab.
                Steps(*op.sub);
                break;
            case Op::Code::Null:
                result_ = nullptr;
                break;
            case Op::Code::Root:
                RootAtEnd();
                break;
        }
    }
    // The tape is tried first, so the JSON is read only when the tape does not fit the component.
    // A kept template then records a new tape; one that is not kept leaves none.
    void Read(FieldSet& f, engine::Component& c, bool keepTapes) {
        if (f.tape.Fits(c)) return f.tape.Replay(c, refs_, errors_);
        if (keepTapes) return f.tape.Record(*f.json, f.where, c, refs_, errors_);
        FieldTape::ReadOnce(*f.json, f.where, c, refs_, errors_);
    }
    // Runs after the steps, so a reference may point to an object created later than its owner.
    // One that cannot be resolved adds an error and is skipped; the others still go on.
    void ResolveRefs() {
        for (auto& p : refs_) {
            GameObject* g = ResolveObjectPath(p.path, p.context, roots_);
            if (!g) {
                errors_.push_back(p.where + ": no object at \"" + p.path + "\"");
                continue;
            }
            if (p.target.isGameObject) {
                p.ref->Set(g);
                continue;
            }
            engine::Component* c = nullptr;
            if (!p.component.empty()) {
                c = g->GetComponentByName(p.component);
                // A component found by name must still be of a type the field accepts, or it
                // counts as not found.
                if (c && !p.target.accepts(c)) c = nullptr;
            } else {
                c = p.target.pick(g);
            }
            if (!c) {
                errors_.push_back(
                    p.where + ": \"" + p.path + "\" has no " +
                    (p.component.empty() ? std::string("component of the wanted type") : p.component));
                continue;
            }
            p.ref->Set(c);
        }
    }

    std::vector<Transform*> parents_;  // the last is where new objects go
    std::vector<GameObject*> saved_;   // objects whose children are being built
    GameObject* result_ = nullptr;     // the object the header and component steps apply to
    std::vector<GameObject*> roots_;
    std::vector<PendingRef> refs_;
    std::vector<std::string> errors_;
};

SceneTemplate::SceneTemplate() = default;
SceneTemplate::~SceneTemplate() = default;

std::shared_ptr<SceneTemplate> SceneTemplate::CompileList(const Json& objects, const std::string& file,
                                                          const std::string& jsonPath) {
    auto t = std::make_shared<SceneTemplate>();
    Compiler compiler(*t, 0);
    if (!objects.is_array()) {
        // The caller still gets a template, one whose only step reports the fault.
        compiler.Emit(Op::Code::Error, file + ": " + jsonPath + ": expected an array of objects");
        return t;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        // Clears the object of the entry before, so that Root cannot record it again when this
        // entry makes none.
        compiler.Emit(Op::Code::Null);
        compiler.Object(objects[i], file + ": " + jsonPath + "/" + std::to_string(i));
        compiler.Emit(Op::Code::Root);
    }
    return t;
}

std::shared_ptr<SceneTemplate> SceneTemplate::CompileOne(const Json& object, const std::string& where,
                                                         int depth) {
    auto t = std::make_shared<SceneTemplate>();
    // Tells a template that runs this one whether an object is left for its own steps to change.
    t->makesObject_ = Compiler(*t, depth).Object(object, where);
    // Read only by Instantiate, so a template run as a nested step adds no root through it.
    t->rootAtEnd_ = true;
    return t;
}

// Can be called repeatedly: each build has its own Run, while the steps and recorded tapes stay
// with the template. Finish sits inside the batch, so references are set before the batch ends.
SceneBuilder::Result SceneTemplate::Instantiate(Transform* parent) {
    World::BeginBatch();
    Run run(parent);
    run.Steps(*this);
    if (rootAtEnd_) run.RootAtEnd();
    SceneBuilder::Result result = run.Finish();
    World::EndBatch();
    return result;
}

bool SceneTemplate::UpToDate() const {
    for (const auto& [path, version] : dependencies_) {
        std::string error;
        uint64_t now = 0;
        // An unreadable file counts as version 0, as it did when compiled, so a file that is still
        // missing does not make the template stale.
        if (!Content::ReadJsonCached(path, error, &now)) now = 0;
        if (now != version) return false;
    }
    return true;
}

// One path seen with two versions keeps both entries. UpToDate can match only one of them, so such
// a template counts as stale.
void SceneTemplate::DependOn(const std::string& path, uint64_t version) {
    for (const auto& d : dependencies_)
        if (d.first == path && d.second == version) return;
    dependencies_.emplace_back(path, version);
}

// Compiled at 1 with its deepest test at 3, a template fits at depth 14 (3 - 1 + 14 = 16) but not
// at 15 (17). Without a test it fits at any depth; after hitting the limit it fits at none, since
// its error step belongs to the depth it was compiled at.
bool SceneTemplate::FitsAtDepth(int depth) const {
    return !hitNestingLimit_ && (deepestCheck_ < 0 || deepestCheck_ - startDepth_ + depth <= kMaxNesting);
}

}  // namespace engine
