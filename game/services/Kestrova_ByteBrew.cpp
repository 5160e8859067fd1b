#include "game/services/Kestrova_ByteBrew.h"

namespace lotbreak {

// Stateless, so one object serves the whole process and needs no reset.
Kestrova_ByteBrew* Kestrova_ByteBrew::InstanceHandle::get() const {
    static Kestrova_ByteBrew instance;
    return &instance;
}

}  // namespace lotbreak
