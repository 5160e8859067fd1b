#pragma once
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace lotbreak {

// Reads a few fields of a component by name through its own field description, so the window can
// draw game state (a car's direction type, a signal's phase) without depending on game headers.
class FieldProbe : public engine::FieldVisitor {
  public:
    // Runs the component's description once and keeps the values of every number, bool, enum,
    // vector and reference field.
    // `wanted` limits what is kept (empty: everything).
    explicit FieldProbe(engine::Component* component, std::initializer_list<const char*> wanted = {});

    bool Has(const std::string& name) const;
    int Int(const std::string& name, int fallback = 0) const;        // ints, enums, bools
    float Float(const std::string& name, float fallback = 0) const;  // floats, doubles, ints
    bool Bool(const std::string& name, bool fallback = false) const;
    engine::Vec3 Vec3(const std::string& name, engine::Vec3 fallback = engine::Vec3(0)) const;
    // The object a reference field points at (a component's object for component references).
    engine::GameObject* Object(const std::string& name) const;

    void Field(const char* name, int& v) override {
        if (Wanted(name)) numbers_[name] = v;
    }
    void Field(const char* name, int64_t& v) override {
        if (Wanted(name)) numbers_[name] = static_cast<double>(v);
    }
    void Field(const char* name, float& v) override {
        if (Wanted(name)) numbers_[name] = v;
    }
    void Field(const char* name, double& v) override {
        if (Wanted(name)) numbers_[name] = v;
    }
    void Field(const char* name, bool& v) override {
        if (Wanted(name)) numbers_[name] = v ? 1 : 0;
    }
    void Field(const char* name, engine::Vec3& v) override {
        if (Wanted(name)) vectors_[name] = v;
    }
    void EnumField(const char* name, int& v, const std::vector<std::string>&) override {
        if (Wanted(name)) numbers_[name] = v;
    }
    void RefField(const char* name, engine::RefBase& ref, const engine::RefTarget&) override;
    using FieldVisitor::Field;

  private:
    bool Wanted(const char* name) const {
        if (wanted_.size() == 0) return true;
        for (const char* w : wanted_)
            if (std::strcmp(w, name) == 0) return true;
        return false;
    }
    std::vector<const char*> wanted_;
    std::map<std::string, double> numbers_;
    std::map<std::string, engine::Vec3> vectors_;
    std::map<std::string, engine::Object*> refs_;
};

}  // namespace lotbreak
