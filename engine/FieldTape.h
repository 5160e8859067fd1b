#pragma once
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/JsonFields.h"

namespace engine {

class Component;

// What reading one set of content fields into a component did: every field visited, the values the
// present ones got, the references left to resolve and the faults found. Scenes and prefabs are built
// many times from the same content; replaying the tape into a new component of the same type gives
// the same component without going through JSON again.
class FieldTape {
  public:
    struct Entry;

    FieldTape();
    ~FieldTape();
    FieldTape(FieldTape&&) noexcept;
    FieldTape& operator=(FieldTape&&) noexcept;

    // Reads `fields` into `component` as content is loaded (its described fields, then "enabled";
    // a name it does not describe is a fault) and keeps the tape. Faults go to `errors`, references
    // to resolve to `refs` (from the component's object); `where` (file and JSON path) starts every
    // message.
    void Record(const Json& fields, const std::string& where, Component& component,
                std::vector<PendingRef>& refs, std::vector<std::string>& errors);
    // Reads as Record does, keeping nothing (content built once).
    static void ReadOnce(const Json& fields, const std::string& where, Component& component,
                         std::vector<PendingRef>& refs, std::vector<std::string>& errors);
    // Whether the tape holds a read into a component of exactly this type.
    bool Fits(const Component& component) const;
    // Does to `component`, a new one of the recorded type, what the recorded read did.
    void Replay(Component& component, std::vector<PendingRef>& refs, std::vector<std::string>& errors) const;

    // Writes down every described field of `source` as it is now.
    void Capture(Component& source);
    // Gives `copy`, a new component of the captured type, the captured values; a reference to an
    // original in `copies` goes to its copy, any other stays as it was.
    void CopyInto(Component& copy, const std::unordered_map<const Object*, Object*>& copies) const;

  private:
    std::vector<Entry> entries_;
    std::vector<std::string> errors_;
    const std::type_info* type_ = nullptr;
};

}  // namespace engine
