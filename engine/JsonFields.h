#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

using Json = nlohmann::json;

// A reference read from content, resolved once every object of the load exists.
struct PendingRef {
    RefBase* ref;
    RefTarget target;
    std::string path;       // "/Root/child", "./child", "../sibling"
    std::string component;  // optional component type name
    GameObject* context;    // the object owning the field
    std::string where;      // file and JSON path, for messages
};

// Reads the fields present in a JSON object into a component (or statics). Faults are collected
// with the file and JSON path and what was expected; a faulty field keeps its value.
class JsonReader : public FieldVisitor {
  public:
    JsonReader(const Json& fields, std::string where, GameObject* context, std::vector<PendingRef>* refs,
               std::vector<std::string>* errors);

    void Field(const char* name, int& v) override;
    void Field(const char* name, int64_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, bool& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Quat& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, PrefabRef& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Vec3>& v) override;
    void EnumField(const char* name, int& v, const std::vector<std::string>& names) override;
    void RefField(const char* name, RefBase& ref, const RefTarget& target) override;
    void RefListField(const char* name, const RefListAccess& list, const RefTarget& target) override;
    void ObjectList(const char* name, const std::function<size_t()>& size,
                    const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) override;
    using FieldVisitor::Field;

    // Field names present in the JSON that the component does not describe.
    std::vector<std::string> UnknownFields() const;

  protected:
    // The field's JSON, or null when absent (then the field keeps its value). Marks the name seen.
    const Json* Get(const char* name);
    // How many described fields were present so far.
    size_t SeenCount() const { return seen_.size(); }
    void Fail(const char* name, const std::string& expected, const Json& got);
    // One reference (of a field or a list element) and one element of an object list; a reader that
    // keeps a record of its reads (FieldTape) hooks in here.
    virtual void ReadRef(const Json& j, RefBase& ref, const RefTarget& target, const std::string& where);
    virtual void ReadElement(const Json& j, std::string where, size_t i,
                             const std::function<void(size_t, FieldVisitor&)>& element);

    const Json& fields_;
    std::string where_;
    GameObject* context_;
    std::vector<PendingRef>* refs_;
    std::vector<std::string>* errors_;
    std::vector<const char*> seen_;  // field names are the components' literals
};

// Writes every field to JSON, a reference as its object's name (or null). (Copies of objects go field
// by field, see FieldTape.)
class JsonWriter : public FieldVisitor {
  public:
    enum class Mode { Dump };
    explicit JsonWriter(Mode mode) : mode_(mode) {}
    Json& result() { return out_; }

    void Field(const char* name, int& v) override { out_[name] = v; }
    void Field(const char* name, int64_t& v) override { out_[name] = v; }
    void Field(const char* name, float& v) override { out_[name] = v; }
    void Field(const char* name, double& v) override { out_[name] = v; }
    void Field(const char* name, bool& v) override { out_[name] = v; }
    void Field(const char* name, std::string& v) override { out_[name] = v; }
    void Field(const char* name, Vec2& v) override { out_[name] = {v.x, v.y}; }
    void Field(const char* name, Vec3& v) override { out_[name] = {v.x, v.y, v.z}; }
    void Field(const char* name, Quat& v) override;
    void Field(const char* name, Color& v) override { out_[name] = {v.r, v.g, v.b, v.a}; }
    void Field(const char* name, PrefabRef& v) override { out_[name] = v.name; }
    void Field(const char* name, std::vector<int>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<float>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<std::string>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<Vec3>& v) override;
    void EnumField(const char* name, int& v, const std::vector<std::string>& names) override;
    void RefField(const char* name, RefBase& ref, const RefTarget& target) override;
    void RefListField(const char* name, const RefListAccess& list, const RefTarget& target) override;
    void ObjectList(const char* name, const std::function<size_t()>& size,
                    const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) override;
    using FieldVisitor::Field;

    Json RefValue(const RefBase& ref) const;

  private:
    Mode mode_;
    Json out_ = Json::object();
};

// Resolves a reference path from a context object; null when nothing matches.
GameObject* ResolveObjectPath(const std::string& path, GameObject* context,
                              const std::vector<GameObject*>& roots);

}  // namespace engine
