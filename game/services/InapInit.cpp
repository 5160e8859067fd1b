/*
 * Starts the services core with the configured environment when the component is first enabled; a
 * latch makes later enables of the same instance do nothing.
 */
#include "game/services/InapInit.h"

#include "engine/Registry.h"
#include "sdk/ServicesCore.h"

namespace lotbreak {

void InapInit::OnEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    sdk::ServicesCore::Options options;
    options.environment = environment;
    sdk::ServicesCore::Initialize(options, [](const std::optional<std::string>&) {});
}

void InapInit::Fields(engine::FieldVisitor& v) {
    v.Field("environment", environment);
}

ENGINE_REGISTER_COMPONENT(InapInit);

}  // namespace lotbreak
