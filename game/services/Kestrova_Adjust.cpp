#include "game/services/Kestrova_Adjust.h"

namespace lotbreak {

// Stateless, so one object serves the whole process and needs no reset.
Kestrova_Adjust* Kestrova_Adjust::InstanceHandle::get() const {
    static Kestrova_Adjust instance;
    return &instance;
}

}  // namespace lotbreak
