/*
 * Reads, writes and calls members of components known only by their registered type name. It
 * reuses each type's own field and method descriptions: a JsonWriter in Dump mode turns them into
 * JSON to look a field up, a JsonReader runs over the same description to store a value, and
 * MethodFinder picks out a method. Reads and writes both try statics before the live instance, so
 * they agree on which field a name means.
 */
#include "game/services/ReflectedField.h"

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace lotbreak {
namespace {

engine::Component* LiveInstance(const engine::TypeInfo* type) {
    return type && type->instance ? type->instance() : nullptr;
}

std::optional<engine::Json> StaticValue(const engine::TypeInfo* type, const std::string& field) {
    if (!type || !type->staticFields) return std::nullopt;
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    type->staticFields(writer);
    if (!writer.result().contains(field)) return std::nullopt;
    return writer.result()[field];
}

std::optional<engine::Json> InstanceValue(engine::Component* instance, const std::string& field) {
    if (!instance) return std::nullopt;
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    instance->Fields(writer);
    if (!writer.result().contains(field)) return std::nullopt;
    return writer.result()[field];
}

// Finds a named method of a component through its description.
class MethodFinder : public engine::MethodVisitor {
  public:
    explicit MethodFinder(std::string name) : name_(std::move(name)) {}
    void Method(const char* name, const std::function<void()>& call) override {
        // The first match wins when a name is described twice; the copy keeps the call usable
        // after the visit ends.
        if (!found && name_ == name) found = call;
    }
    // Methods that take an argument are ignored, so CallMethod reports false for them.
    void MethodInt(const char*, const std::function<void(int)>&) override {}
    void MethodString(const char*, const std::function<void(const std::string&)>&) override {}
    std::function<void()> found;

  private:
    std::string name_;
};

}  // namespace

std::optional<engine::Json> ReflectedField::Read(const std::string& type, const std::string& field) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (auto v = StaticValue(info, field)) return v;
    return InstanceValue(LiveInstance(info), field);
}

bool ReflectedField::Write(const std::string& type, const std::string& field, const engine::Json& value) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    const engine::Json fields = {{field, value}};
    std::vector<std::string> errors;
    // A found static also proves that info and its staticFields are set, so the call below needs
    // no check of its own.
    if (StaticValue(info, field)) {
        engine::JsonReader reader(fields, type, nullptr, nullptr, &errors);
        info->staticFields(reader);
        return errors.empty();
    }
    engine::Component* instance = LiveInstance(info);
    // This covers a null instance too, which must not be dereferenced below.
    if (!InstanceValue(instance, field)) return false;
    engine::JsonReader reader(fields, type, instance->gameObject(), nullptr, &errors);
    instance->Fields(reader);
    return errors.empty();
}

bool ReflectedField::CallMethod(const std::string& type, const std::string& method) {
    engine::Component* instance = LiveInstance(engine::TypeRegistry::Find(type));
    if (!instance) return false;
    MethodFinder finder(method);
    instance->Methods(finder);
    if (!finder.found) return false;
    finder.found();
    return true;
}

}  // namespace lotbreak
