#include "game/playerdata/StoredInt.h"

#include "engine/SettingsStore.h"

namespace lotbreak {

StoredInt::operator int() const {
    return engine::SettingsStore::Current().GetInt(key_, 0);
}

StoredInt& StoredInt::operator=(int value) {
    engine::SettingsStore::Current().SetInt(key_, value);
    return *this;
}

}  // namespace lotbreak
