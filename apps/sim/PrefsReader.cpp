#include "apps/sim/PrefsReader.h"

#include <climits>

#include "engine/SettingsStore.h"

namespace lotbreak {

nlohmann::json PrefsReader::Read(const std::string& key) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    if (!store.HasKey(key)) return nullptr;
    // The store answers a read of another type with the default, so two different defaults that both
    // come back mean the key is not of that type.
    const int i = store.GetInt(key, INT_MIN);
    if (i != INT_MIN || store.GetInt(key, INT_MAX) == INT_MIN) return i;
    const float f = store.GetFloat(key, -1.0f);
    if (f != -1.0f || store.GetFloat(key, 1.0f) == -1.0f) return static_cast<double>(f);
    const std::string s = store.GetString(key, "");
    if (!s.empty() || store.GetString(key, "-") == "") return s;
    return nullptr;
}

}  // namespace lotbreak
