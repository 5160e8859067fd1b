#pragma once
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

// Named bool parameters and a current state that front ends animate from.
class Animator final : public Component {
  public:
    std::string state;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { bools_[name] = true; }
    void Play(const std::string& stateName) { state = stateName; }
    const std::map<std::string, bool>& parameters() const { return bools_; }
    void Fields(FieldVisitor& v) override;

  private:
    std::map<std::string, bool> bools_;
};

}  // namespace engine
