/*
 * Answers the game's requests to its device through one process-wide pointer, falling back to a
 * scriptable platform that records what was asked. The desktop variant builds on that one: it also
 * records opened addresses, but then starts an opener process, and it can read the kernel's memory
 * figure. Both OpenURL versions filter the address first, so a refused one is neither recorded nor
 * launched.
 */
#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {
Platform* current = nullptr;
}

Platform& Platform::Get() {
    return current ? *current : ScriptablePlatform::Scripted();
}
void Platform::Set(Platform* platform) {
    // Only the pointer is kept, so the platform must outlive its use here or be replaced first.
    current = platform;
}

bool Platform::IsAllowedUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative and being refused; spaces
    // and control characters below 0x21 are.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    return true;
}

ScriptablePlatform& ScriptablePlatform::Scripted() {
    static ScriptablePlatform p;
    return p;
}

bool ScriptablePlatform::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("Refused to open an address that is not http(s)");
        return false;
    }
    openedUrls.push_back(url);
    return true;
}

bool ScriptablePlatform::RequestPermission(const std::string& permission) {
    permissionRequests.push_back(permission);
    return permissionGranted;
}

bool DesktopPlatform::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("Refused to open an address that is not http(s)");
        return false;
    }
    openedUrls.push_back(url);
    pid_t pid = 0;
    std::string u = url;
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    // True means only that the opener was spawned; its exit status is not looked at.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped on a thread of its own so no finished opener lingers as a zombie; it touches nothing else.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

int64_t DesktopPlatform::AvailableMemoryBytes() {
    if (!kernelMemoryFigure) return availableMemory;
    std::ifstream in("/proc/meminfo");
    std::string key;
    int64_t kb = 0;
    std::string unit;
    // Each pass reads one "key number unit" triple, so 2048 kB returns 2097152. An unopened file
    // or an absent key ends in the scripted figure.
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:") return kb * 1024;
    return availableMemory;
}

}  // namespace engine
