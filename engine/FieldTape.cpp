#include "engine/FieldTape.h"

#include <unordered_map>
#include <variant>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
// One literal for both directions: entries are matched by the name's address.
constexpr const char* kEnabled = "enabled";

// What a reference field was told by content: nothing usable (a fault, the field kept its value),
// null, or a path to resolve once the whole load exists; or, copying an object, its original target.
struct RefStep {
    enum class Action { Keep, Clear, Resolve, Copy } action = Action::Keep;
    std::string path;
    std::string component;
    std::string where;
    RefBase original;
};
}  // namespace

struct FieldTape::Entry {
    enum class Kind {
        Absent,  // visited, not in the content: the field keeps its value
        Int,
        Int64,
        Float,
        Double,
        Bool,
        String,
        Vec2,
        Vec3,
        Quat,
        Color,
        Prefab,
        Ints,
        Floats,
        Strings,
        Points,
        Enum,
        Ref,
        RefList,
        List,
    };
    using Value =
        std::variant<std::monostate, int, int64_t, float, double, bool, std::string, Vec2, Vec3, Quat, Color,
                     std::vector<int>, std::vector<float>, std::vector<std::string>, std::vector<Vec3>>;

    const char* name = nullptr;  // the component's literal: the same pointer at the same visit
    Kind kind = Kind::Absent;
    Value value;
    std::vector<RefStep> refs;                 // Ref: one; RefList: one per element
    std::vector<std::vector<Entry>> elements;  // List: each element's own visits
};

namespace {
using Entry = FieldTape::Entry;
using Kind = Entry::Kind;

// A content reader that writes down what it does.
class TapeRecorder : public JsonReader {
  public:
    TapeRecorder(const Json& fields, std::string where, GameObject* context, std::vector<PendingRef>* refs,
                 std::vector<std::string>* errors, std::vector<Entry>& out)
        : JsonReader(fields, std::move(where), context, refs, errors), out_(out) {}

    void Field(const char* n, int& v) override { Scalar(n, Kind::Int, v); }
    void Field(const char* n, int64_t& v) override { Scalar(n, Kind::Int64, v); }
    void Field(const char* n, float& v) override { Scalar(n, Kind::Float, v); }
    void Field(const char* n, double& v) override { Scalar(n, Kind::Double, v); }
    void Field(const char* n, bool& v) override { Scalar(n, Kind::Bool, v); }
    void Field(const char* n, std::string& v) override { Scalar(n, Kind::String, v); }
    void Field(const char* n, Vec2& v) override { Scalar(n, Kind::Vec2, v); }
    void Field(const char* n, Vec3& v) override { Scalar(n, Kind::Vec3, v); }
    void Field(const char* n, Quat& v) override { Scalar(n, Kind::Quat, v); }
    void Field(const char* n, Color& v) override { Scalar(n, Kind::Color, v); }
    void Field(const char* n, PrefabRef& v) override {
        size_t seen = SeenCount(), errors = errors_->size();
        JsonReader::Field(n, v);
        Took(n, seen, errors, Kind::Prefab, v.name, true);
    }
    // A list is cleared before it is read, so what it holds afterwards never depends on before.
    void Field(const char* n, std::vector<int>& v) override { List(n, Kind::Ints, v); }
    void Field(const char* n, std::vector<float>& v) override { List(n, Kind::Floats, v); }
    void Field(const char* n, std::vector<std::string>& v) override { List(n, Kind::Strings, v); }
    void Field(const char* n, std::vector<Vec3>& v) override { List(n, Kind::Points, v); }
    void EnumField(const char* n, int& v, const std::vector<std::string>& names) override {
        size_t seen = SeenCount(), errors = errors_->size();
        JsonReader::EnumField(n, v, names);
        Took(n, seen, errors, Kind::Enum, v, true);
    }
    // References and list elements are read by the base reader; the hooks below write down each one,
    // and the entry says what the field as a whole did.
    void RefField(const char* n, RefBase& ref, const RefTarget& target) override {
        Collected(n, Kind::Ref, [&] { JsonReader::RefField(n, ref, target); });
    }
    void RefListField(const char* n, const RefListAccess& list, const RefTarget& target) override {
        Collected(n, Kind::RefList, [&] { JsonReader::RefListField(n, list, target); });
    }
    void ObjectList(const char* n, const std::function<size_t()>& size,
                    const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) override {
        Collected(n, Kind::List, [&] { JsonReader::ObjectList(n, size, resize, element); });
    }
    using FieldVisitor::Field;

  private:
    // A single value that fails to read keeps the value it had, so nothing is written down for it.
    template <class T>
    void Scalar(const char* n, Kind kind, T& v) {
        size_t seen = SeenCount(), errors = errors_->size();
        JsonReader::Field(n, v);
        Took(n, seen, errors, kind, v, true);
    }
    template <class T>
    void List(const char* n, Kind kind, std::vector<T>& v) {
        size_t seen = SeenCount(), errors = errors_->size();
        JsonReader::Field(n, v);
        Took(n, seen, errors, kind, v, false);
    }
    template <class T>
    void Took(const char* n, size_t seen, size_t errors, Kind kind, const T& v, bool keptOnFault) {
        bool present = SeenCount() != seen;
        bool kept = keptOnFault && errors_->size() != errors;
        Entry e{n, present && !kept ? kind : Kind::Absent, {}, {}, {}};
        if (e.kind != Kind::Absent) e.value.emplace<T>(v);
        out_.push_back(std::move(e));
    }
    void Absent(const char* n) { out_.push_back(Entry{n, Kind::Absent, {}, {}, {}}); }

    void ReadRef(const Json& j, RefBase& ref, const RefTarget& target, const std::string& where) override {
        size_t refs = refs_->size(), errors = errors_->size();
        JsonReader::ReadRef(j, ref, target, where);
        RefStep step;
        if (refs_->size() != refs) {
            const PendingRef& p = refs_->back();
            step = {RefStep::Action::Resolve, p.path, p.component, p.where, {}};
        } else if (errors_->size() == errors) {
            step.action = RefStep::Action::Clear;
        }
        steps_.push_back(std::move(step));
    }
    void ReadElement(const Json& j, std::string where, size_t i,
                     const std::function<void(size_t, FieldVisitor&)>& element) override {
        elements_.emplace_back();
        TapeRecorder sub(j, std::move(where), context_, refs_, errors_, elements_.back());
        element(i, sub);
    }
    // A reference, list of references or list of records: what the base read did, from the hooks.
    // A field that is no list where one is wanted is a fault that leaves it as it was.
    template <class Read>
    void Collected(const char* n, Kind kind, const Read& read) {
        steps_.clear();
        elements_.clear();
        size_t seen = SeenCount(), errors = errors_->size();
        read();
        Entry e{n, kind, {}, std::move(steps_), std::move(elements_)};
        if (SeenCount() == seen) e.kind = Kind::Absent;
        if (kind != Kind::Ref && e.refs.empty() && e.elements.empty() && errors_->size() != errors)
            e.kind = Kind::Absent;
        steps_.clear();
        elements_.clear();
        out_.push_back(std::move(e));
    }

    std::vector<RefStep> steps_;                // the references of the field being read
    std::vector<std::vector<Entry>> elements_;  // the records of the list being read
    std::vector<Entry>& out_;
};

// Writes down every field of a live component as it is, for a copy.
class TapeCapture : public FieldVisitor {
  public:
    explicit TapeCapture(std::vector<Entry>& out) : out_(out) {}

    void Field(const char* n, int& v) override { Take(n, Kind::Int, v); }
    void Field(const char* n, int64_t& v) override { Take(n, Kind::Int64, v); }
    void Field(const char* n, float& v) override { Take(n, Kind::Float, v); }
    void Field(const char* n, double& v) override { Take(n, Kind::Double, v); }
    void Field(const char* n, bool& v) override { Take(n, Kind::Bool, v); }
    void Field(const char* n, std::string& v) override { Take(n, Kind::String, v); }
    void Field(const char* n, Vec2& v) override { Take(n, Kind::Vec2, v); }
    void Field(const char* n, Vec3& v) override { Take(n, Kind::Vec3, v); }
    void Field(const char* n, Quat& v) override { Take(n, Kind::Quat, v); }
    void Field(const char* n, Color& v) override { Take(n, Kind::Color, v); }
    void Field(const char* n, PrefabRef& v) override { Take(n, Kind::Prefab, v.name); }
    void Field(const char* n, std::vector<int>& v) override { Take(n, Kind::Ints, v); }
    void Field(const char* n, std::vector<float>& v) override { Take(n, Kind::Floats, v); }
    void Field(const char* n, std::vector<std::string>& v) override { Take(n, Kind::Strings, v); }
    void Field(const char* n, std::vector<Vec3>& v) override { Take(n, Kind::Points, v); }
    void EnumField(const char* n, int& v, const std::vector<std::string>&) override {
        Take(n, Kind::Enum, v);
    }
    void RefField(const char* n, RefBase& ref, const RefTarget&) override {
        Entry e{n, Kind::Ref, {}, {}, {}};
        e.refs.push_back(Original(ref));
        out_.push_back(std::move(e));
    }
    void RefListField(const char* n, const RefListAccess& list, const RefTarget&) override {
        Entry e{n, Kind::RefList, {}, {}, {}};
        for (size_t i = 0; i < list.size(list.list); ++i) e.refs.push_back(Original(list.at(list.list, i)));
        out_.push_back(std::move(e));
    }
    void ObjectList(const char* n, const std::function<size_t()>& size, const std::function<void(size_t)>&,
                    const std::function<void(size_t, FieldVisitor&)>& element) override {
        Entry e{n, Kind::List, {}, {}, {}};
        e.elements.resize(size());
        for (size_t i = 0; i < e.elements.size(); ++i) {
            TapeCapture sub(e.elements[i]);
            element(i, sub);
        }
        out_.push_back(std::move(e));
    }
    using FieldVisitor::Field;

  private:
    template <class T>
    void Take(const char* n, Kind kind, const T& v) {
        Entry e{n, kind, {}, {}, {}};
        e.value.emplace<T>(v);
        out_.push_back(std::move(e));
    }
    static RefStep Original(const RefBase& ref) {
        RefStep step;
        step.action = RefStep::Action::Copy;
        step.original = ref;
        return step;
    }

    std::vector<Entry>& out_;
};

// Plays a tape back into a new component: the component visits its fields in the same order as when
// the tape was made, so each visit meets its own entry.
class TapePlayer : public FieldVisitor {
  public:
    // `copies` maps the originals of a copy to their copies (references to anything else stay).
    TapePlayer(const std::vector<Entry>& entries, GameObject* context, std::vector<PendingRef>* refs,
               const std::unordered_map<const Object*, Object*>* copies = nullptr)
        : entries_(entries), context_(context), refs_(refs), copies_(copies) {}

    void Field(const char* n, int& v) override { Assign(n, Kind::Int, v); }
    void Field(const char* n, int64_t& v) override { Assign(n, Kind::Int64, v); }
    void Field(const char* n, float& v) override { Assign(n, Kind::Float, v); }
    void Field(const char* n, double& v) override { Assign(n, Kind::Double, v); }
    void Field(const char* n, bool& v) override { Assign(n, Kind::Bool, v); }
    void Field(const char* n, std::string& v) override { Assign(n, Kind::String, v); }
    void Field(const char* n, Vec2& v) override { Assign(n, Kind::Vec2, v); }
    void Field(const char* n, Vec3& v) override { Assign(n, Kind::Vec3, v); }
    void Field(const char* n, Quat& v) override { Assign(n, Kind::Quat, v); }
    void Field(const char* n, Color& v) override { Assign(n, Kind::Color, v); }
    void Field(const char* n, PrefabRef& v) override { Assign(n, Kind::Prefab, v.name); }
    void Field(const char* n, std::vector<int>& v) override { Assign(n, Kind::Ints, v); }
    void Field(const char* n, std::vector<float>& v) override { Assign(n, Kind::Floats, v); }
    void Field(const char* n, std::vector<std::string>& v) override { Assign(n, Kind::Strings, v); }
    void Field(const char* n, std::vector<Vec3>& v) override { Assign(n, Kind::Points, v); }
    void EnumField(const char* n, int& v, const std::vector<std::string>&) override {
        Assign(n, Kind::Enum, v);
    }
    void RefField(const char* n, RefBase& ref, const RefTarget& target) override {
        if (const Entry* e = Next(n, Kind::Ref)) Apply(e->refs.front(), ref, target);
    }
    void RefListField(const char* n, const RefListAccess& list, const RefTarget& target) override {
        const Entry* e = Next(n, Kind::RefList);
        if (!e) return;
        list.resize(list.list, e->refs.size());
        for (size_t i = 0; i < e->refs.size(); ++i) Apply(e->refs[i], list.at(list.list, i), target);
    }
    void ObjectList(const char* n, const std::function<size_t()>&, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) override {
        const Entry* e = Next(n, Kind::List);
        if (!e) return;
        resize(e->elements.size());
        for (size_t i = 0; i < e->elements.size(); ++i) {
            TapePlayer sub(e->elements[i], context_, refs_, copies_);
            element(i, sub);
        }
    }
    using FieldVisitor::Field;

  private:
    // The entry of this visit when it gave the field a value of this kind, else null.
    const Entry* Next(const char* n, Kind kind) {
        const Entry* e = nullptr;
        if (at_ < entries_.size() && entries_[at_].name == n) {
            e = &entries_[at_++];
        } else {
            // Visited in another order than when recorded: look the name up.
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].name == n) {
                    e = &entries_[i];
                    at_ = i + 1;
                    break;
                }
        }
        return e && e->kind == kind ? e : nullptr;
    }
    template <class T>
    void Assign(const char* n, Kind kind, T& v) {
        if (const Entry* e = Next(n, kind))
            if (const T* value = std::get_if<T>(&e->value)) v = *value;
    }
    void Apply(const RefStep& step, RefBase& ref, const RefTarget& target) {
        switch (step.action) {
            case RefStep::Action::Keep:
                break;
            case RefStep::Action::Clear:
                ref = RefBase();
                break;
            case RefStep::Action::Resolve:
                if (refs_) refs_->push_back({&ref, target, step.path, step.component, context_, step.where});
                break;
            case RefStep::Action::Copy:
                ref = step.original;
                if (copies_)
                    if (auto it = copies_->find(step.original.GetObject()); it != copies_->end())
                        ref.Set(it->second);
                break;
        }
    }

    const std::vector<Entry>& entries_;
    size_t at_ = 0;
    GameObject* context_;
    std::vector<PendingRef>* refs_;
    const std::unordered_map<const Object*, Object*>* copies_;
};
}  // namespace

FieldTape::FieldTape() = default;
FieldTape::~FieldTape() = default;
FieldTape::FieldTape(FieldTape&&) noexcept = default;
FieldTape& FieldTape::operator=(FieldTape&&) noexcept = default;

namespace {
// Reads content fields into a component: its described fields, then its own switch; a name the
// component does not describe is a fault.
void ReadWith(JsonReader& reader, const std::string& where, Component& component,
              std::vector<std::string>& errors) {
    component.Fields(reader);
    // "enabled" is every component's own switch rather than a described field.
    bool enabled = true;
    reader.Field(kEnabled, enabled);
    if (!enabled) component.SetEnabled(false);
    for (const auto& unknown : reader.UnknownFields())
        errors.push_back(where + "/" + unknown + ": no such field in " + component.TypeName());
}
}  // namespace

void FieldTape::Record(const Json& fields, const std::string& where, Component& component,
                       std::vector<PendingRef>& refs, std::vector<std::string>& errors) {
    entries_.clear();
    size_t firstError = errors.size();
    TapeRecorder recorder(fields, where, component.gameObject(), &refs, &errors, entries_);
    ReadWith(recorder, where, component, errors);
    errors_.assign(errors.begin() + static_cast<std::ptrdiff_t>(firstError), errors.end());
    type_ = &typeid(component);
}

void FieldTape::ReadOnce(const Json& fields, const std::string& where, Component& component,
                         std::vector<PendingRef>& refs, std::vector<std::string>& errors) {
    JsonReader reader(fields, where, component.gameObject(), &refs, &errors);
    ReadWith(reader, where, component, errors);
}

bool FieldTape::Fits(const Component& component) const {
    return type_ && *type_ == typeid(component);
}

void FieldTape::Replay(Component& component, std::vector<PendingRef>& refs,
                       std::vector<std::string>& errors) const {
    TapePlayer player(entries_, component.gameObject(), &refs);
    component.Fields(player);
    bool enabled = true;
    player.Field(kEnabled, enabled);
    if (!enabled) component.SetEnabled(false);
    errors.insert(errors.end(), errors_.begin(), errors_.end());
}

void FieldTape::Capture(Component& source) {
    entries_.clear();
    errors_.clear();
    TapeCapture capture(entries_);
    source.Fields(capture);
    type_ = &typeid(source);
}

void FieldTape::CopyInto(Component& copy, const std::unordered_map<const Object*, Object*>& copies) const {
    TapePlayer player(entries_, copy.gameObject(), nullptr, &copies);
    copy.Fields(player);
}

}  // namespace engine
