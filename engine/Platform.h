#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the device offers the game beyond the engine.
class Platform {
  public:
    enum class Orientation { Portrait, Landscape };
    struct Notification {
        int id;
        std::string channel, title, text;
        double fireAtLocal;        // Clock::LocalNow() scale
        double repeatSeconds = 0;  // delivered again every so often after the first; 0: once
    };
    virtual ~Platform() = default;

    virtual void Quit() = 0;
    // Opens an address in the browser or store; only https: and http: are opened, without a shell.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual bool IsNetworkReachable() = 0;
    virtual void SetScreenSleep(bool allowSleep) = 0;
    virtual void SetOrientation(Orientation o) = 0;
    virtual int64_t AvailableMemoryBytes() = 0;
    virtual void HeavyHaptic() = 0;
    virtual bool RequestPermission(const std::string& permission) = 0;
    virtual void CreateNotificationChannel(const std::string& id, const std::string& name) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void ScheduleNotification(const Notification& n) = 0;

    static Platform& Get();
    static void Set(Platform* platform);  // null restores the scriptable one
    static bool IsAllowedUrl(const std::string& url);
};

// A platform whose answers tests and scripts set, and which records what the game asked of it.
class ScriptablePlatform : public Platform {
  public:
    bool networkReachable = true;
    int64_t availableMemory = 2048ll * 1024 * 1024;
    bool permissionGranted = true;
    Orientation orientation = Orientation::Portrait;
    bool screenSleep = true;
    int quitRequests = 0;
    int hapticPulses = 0;
    std::vector<std::string> openedUrls;
    std::vector<std::string> permissionRequests;
    std::vector<std::string> channels;
    std::vector<Notification> notifications;

    void Quit() override { quitRequests++; }
    bool OpenURL(const std::string& url) override;
    bool IsNetworkReachable() override { return networkReachable; }
    void SetScreenSleep(bool allowSleep) override { screenSleep = allowSleep; }
    void SetOrientation(Orientation o) override { orientation = o; }
    int64_t AvailableMemoryBytes() override { return availableMemory; }
    void HeavyHaptic() override { hapticPulses++; }
    bool RequestPermission(const std::string& permission) override;
    void CreateNotificationChannel(const std::string& id, const std::string&) override {
        channels.push_back(id);
    }
    void CancelAllNotifications() override { notifications.clear(); }
    void ScheduleNotification(const Notification& n) override { notifications.push_back(n); }

    // Restores every answer and record to the defaults.
    void Clear() { *this = ScriptablePlatform(); }
    static ScriptablePlatform& Scripted();
};

// The desktop's platform: real memory figures, addresses opened with xdg-open (no shell).
class DesktopPlatform : public ScriptablePlatform {
  public:
    bool quitRequested = false;
    // Off: the available-memory figure is the scripted one (`memory MB`), not the kernel's.
    bool kernelMemoryFigure = true;
    void Quit() override { quitRequested = true; }
    bool OpenURL(const std::string& url) override;
    int64_t AvailableMemoryBytes() override;
};

}  // namespace engine
