/*
 * Passes integers straight between callers and the settings store, with no cached copy, and has
 * Read decide whether a usable integer is there.
 */
#include "game/playerdata/StoredInt.h"

#include <climits>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace lotbreak {

bool StoredInt::Read(const std::string& key, int& out) {
    auto& store = engine::SettingsStore::Current();
    if (!store.HasKey(key)) return false;
    // Two different defaults tell a stored value (even one equal to a default) from a mistyped one.
    int a = store.GetInt(key, INT_MIN);
    // A stored 7 passes the first test. A stored INT_MIN fails it but comes back again from the
    // second call, while a mistyped value gives INT_MAX there and is refused.
    if (a != INT_MIN || store.GetInt(key, INT_MAX) == INT_MIN) {
        out = a;
        return true;
    }
    engine::Log::Warning("UserData: stored \"" + key + "\" is not an integer; it is ignored");
    return false;
}

StoredInt::operator int() const {
    int value = 0;
    return Read(key_, value) ? value : 0;
}

int StoredInt::Add(int value, long long delta) {
    // Summed in 64 bits first: 2147483647 + 1 is 2147483648, which is then cut to INT_MAX.
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

StoredInt& StoredInt::operator=(int value) {
    engine::SettingsStore::Current().SetInt(key_, value);
    return *this;
}

}  // namespace lotbreak
