#pragma once
#include <string>

namespace lotbreak {

// An integer that lives only in the settings store: every read reads its key (0 when absent), every
// write writes it at once. Used for counters that have no in-memory copy.
class StoredInt {
  public:
    explicit StoredInt(std::string key) : key_(std::move(key)) {}
    // A copy would silently share the key; read the value instead (`int n = counter;`).
    StoredInt(const StoredInt&) = delete;

    operator int() const;
    StoredInt& operator=(int value);
    StoredInt& operator=(const StoredInt& other) { return *this = static_cast<int>(other); }
    // Counting saturates at the integer limits: a stored extreme must not wrap round.
    StoredInt& operator+=(int delta) { return *this = Add(*this, delta); }
    StoredInt& operator-=(int delta) { return *this = Add(*this, -static_cast<long long>(delta)); }
    StoredInt& operator++() { return *this += 1; }
    int operator++(int) {
        int before = *this;
        *this = Add(before, 1);
        return before;
    }

    const std::string& key() const { return key_; }

    // The integer stored under `key`, when there is one. A value stored as another type (written by
    // hand or by an older build) is reported and counts as absent.
    static bool Read(const std::string& key, int& out);

  private:
    static int Add(int value, long long delta);
    std::string key_;
};

}  // namespace lotbreak
