#pragma once
#include <string>

#include "engine/Component.h"

namespace lotbreak {

// Starts the outside services' core with the environment name; its errors are ignored.
class InapInit : public engine::Component {
  public:
    std::string environment = "production";

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

  private:
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
