#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneBuilder.h"

namespace engine {

class Transform;

// Content objects (the scene schema of SceneBuilder) compiled into the steps that build them. The
// structure is walked, included files and prefabs are looked up and every message is worded once, when
// compiled; each component's fields are read from JSON the first time they are built and replayed from
// a tape after. Building from a template makes the same objects, references and messages as building
// from the JSON, in the same order.
class SceneTemplate {
  public:
    struct Op;

    SceneTemplate();
    ~SceneTemplate();

    // An array of objects; `file` names the source in messages, `jsonPath` is where the array sits.
    static std::shared_ptr<SceneTemplate> CompileList(const Json& objects, const std::string& file,
                                                      const std::string& jsonPath);
    // One object. `depth` is how deep in prefabs and includes it sits (a prefab's own object is at 1).
    static std::shared_ptr<SceneTemplate> CompileOne(const Json& object, const std::string& where,
                                                     int depth = 0);

    // Makes the objects under `parent` (or as roots of the active scene): all are created and filled,
    // then references resolve across the whole build, then Awake runs.
    SceneBuilder::Result Instantiate(Transform* parent);

    // The template stands for content that is still as it was: files read while compiling (a scene
    // and its includes) have not changed since.
    bool UpToDate() const;
    // Reading a file's JSON while compiling makes the template depend on it (a version of 0: missing).
    void DependOn(const std::string& path, uint64_t version);
    // Whether the template can be kept: compiling it met no nesting limit.
    bool Reusable() const { return !hitNestingLimit_; }
    // A kept template records each component's first read so that later builds replay it.
    void Keep() { keepTapes_ = true; }
    // Whether a template compiled at depth 1 builds the same when placed at `depth`.
    bool FitsAtDepth(int depth) const;

  private:
    class Compiler;
    class Run;

    std::vector<Op> ops_;
    std::vector<std::pair<std::string, uint64_t>> dependencies_;
    bool makesObject_ = false;  // one object: false when content faults leave nothing to make
    bool rootAtEnd_ = false;    // one object: it is the build's root when built under a parent
    bool keepTapes_ = false;
    bool hitNestingLimit_ = false;
    int startDepth_ = 0;
    int deepestCheck_ = -1;  // the deepest nesting tested while compiling (-1: none)
};

}  // namespace engine
