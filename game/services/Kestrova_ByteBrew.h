#pragma once
#include <string>

namespace lotbreak {

// Call points of the ByteBrew analytics service; this build sends nothing there, so every hook is
// empty. Made on demand by its Instance.
class Kestrova_ByteBrew {
  public:
    struct InstanceHandle {
        Kestrova_ByteBrew* get() const;
        Kestrova_ByteBrew* operator->() const { return get(); }
        explicit operator bool() const { return true; }
    };
    static inline InstanceHandle Instance;

    void initByteBrew() {}
    void logSimpleEvent(const std::string&) {}
    void logParametierizedEvent(const std::string&, const std::string&, const std::string&) {}
    void trackBannerAd(const std::string&, const std::string&, const std::string&) {}
    void trackOpenAd(const std::string&, const std::string&) {}
    void trackInterAd(const std::string&, const std::string&, const std::string&) {}
    void trackRVAd(const std::string&, const std::string&, const std::string&) {}
    void levelCompleted(const std::string&, int) {}
    void levelStarted(const std::string&, int) {}
    void levelFailed(const std::string&, int) {}
};

}  // namespace lotbreak
