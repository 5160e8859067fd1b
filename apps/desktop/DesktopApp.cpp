#include "apps/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "apps/desktop/Window.h"
#include "apps/sim/ScriptRunner.h"
#include "engine/Audio.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "game/services/Kestrova.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

namespace lotbreak {
namespace {
constexpr int kMaxFixedFramesPerRender = 4;

bool SceneExists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::Content::PathOf("scenes/" + name + ".json"), ec);
}
}  // namespace

DesktopApp::DesktopApp(Options options, Clock::time_point launchedAt)
    : options_(std::move(options)), launchedAt_(launchedAt) {}

DesktopApp::~DesktopApp() {
    engine::Audio::SetBackend(nullptr);
    engine::Platform::Set(nullptr);
}

std::string DesktopApp::StartScene() {
    for (const char* name : {"Loading", "MainMenu"})
        if (SceneExists(name)) return name;
    return "Game";
}

bool DesktopApp::Setup(std::string& error) {
    engine::Log::SetSink([](const engine::LogLine& line) {
        std::cerr << "[" << engine::Log::LevelName(line.level) << "] " << line.text << "\n";
    });
    if (!options_.content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.content, ec)) {
            error = "the content folder " + options_.content + " does not exist";
            return false;
        }
        engine::Content::SetRoot(std::filesystem::absolute(options_.content).lexically_normal().string());
    }
    // Scripts and screenshots start from a fresh store unless told otherwise: a script's `reset`
    // must never wipe the player's progress.
    std::string save = options_.save;
    if (save.empty())
        save = options_.script.empty() && options_.screenshot.empty() ? engine::SettingsStore::DefaultPath()
                                                                      : ":memory:";
    engine::SettingsStore::Open(save);
    engine::Platform::Set(&platform_);
    platform_.networkReachable = !options_.offline;
    // A scripted or screenshot run is steered and must not end because the machine is busy.
    platform_.kernelMemoryFigure = options_.script.empty() && options_.screenshot.empty();
    if (options_.script.empty()) {
        uint64_t seed =
            options_.seed ? *options_.seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count());
        engine::Random::Seed(seed);
        engine::Log::Debug("Random seed " + std::to_string(seed));
    }
    sdk::Steering& steering = sdk::Steering::Current();
    if (!options_.remote.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options_.remote, ec)) {
            error = "the remote configuration file " + options_.remote + " does not exist";
            return false;
        }
        steering.remoteFile = std::filesystem::absolute(options_.remote).string();
    }
    if (options_.offline) steering.online = false;
    if (options_.adsFill) steering.fill = *options_.adsFill;
    // The player closes ads in the window; scripts and screenshots, with nobody to close them, keep
    // the stand-ins' timed close.
    if (options_.script.empty() && options_.screenshot.empty()) steering.autoCloseAds = false;
    // A player's session keeps its analytics events as JSON lines; scripted runs stay in memory.
    if (options_.script.empty() && options_.screenshot.empty())
        sdk::FirebaseAnalytics::SetOutputFile(sdk::FirebaseAnalytics::DefaultOutputFile());
    if (audio_.Open()) engine::Audio::SetBackend(&audio_);
    return true;
}

void DesktopApp::NoteFirstFrame() {
    if (firstFrameNoted_) return;
    firstFrameNoted_ = true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launchedAt_).count();
    engine::Log::Debug("First frame on screen " + std::to_string(ms) + " ms after launch");
}

int DesktopApp::Run() {
    if (options_.help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "lotbreak: error: " << SDL_GetError() << "\n";
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::cerr << "[warning] No sound: " << SDL_GetError() << "\n";
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    int code = 2;
    {
        std::string error;
        Window window(options_.dev);
        if (!Setup(error) || !window.Open(options_.width, options_.height, error)) {
            std::cerr << "lotbreak: error: " << error << "\n";
        } else if (!options_.script.empty()) {
            code = Script(window);
        } else if (!options_.screenshot.empty()) {
            code = Screenshot(window);
        } else {
            code = Interactive(window);
        }
        // Tear the world down while the engine's tables, the window and the sound still exist.
        engine::ResetProcessState();
    }
    engine::Audio::SetBackend(nullptr);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return code;
}

int DesktopApp::Interactive(Window& window) {
    engine::SceneManager::LoadScene(StartScene());
    window.onForeground = [](bool foreground) { Kestrova::NotifyFocus(foreground); };
    using Seconds = std::chrono::duration<double>;
    const Seconds step(engine::Time::kFixedStep);
    auto last = Clock::now();
    Seconds owed = step;  // the first pass runs one frame at once
    while (window.PumpEvents() && !platform_.quitRequested) {
        auto now = Clock::now();
        owed += now - last;
        last = now;
        int frames = 0;
        while (owed >= step && frames < kMaxFixedFramesPerRender) {
            window.SyncScreenSize();
            engine::Engine::Step();
            owed -= step;
            ++frames;
        }
        // Too far behind (a stall): drop the backlog instead of racing to catch up.
        if (owed > step) owed = step;
        window.Render();
        NoteFirstFrame();
        auto wait = step - owed - (Clock::now() - last);
        if (wait > Seconds(0.001)) std::this_thread::sleep_for(wait);
    }
    return 0;
}

int DesktopApp::Screenshot(Window& window) {
    engine::SceneManager::LoadScene(StartScene());
    // One fixed frame per rendered frame, so the picture does not depend on the machine's speed.
    for (int i = 0; i < options_.frames; ++i) {
        window.PumpEvents(false);
        engine::Engine::Step();
        if (i + 1 < options_.frames) window.Render();
        NoteFirstFrame();
    }
    std::string error;
    if (!window.Screenshot(options_.screenshot, error)) {
        std::cerr << "lotbreak: error: " << error << "\n";
        return 2;
    }
    return 0;
}

int DesktopApp::Script(Window& window) {
    ScriptRunner runner(std::cout, std::cerr);
    if (options_.seed) runner.SetSeed(*options_.seed);
    auto lastDraw = Clock::now() - std::chrono::seconds(1);
    bool shotFailed = false;
    runner.onFrame = [&] {
        if (!window.PumpEvents(false)) runner.Stop();
        // Full speed: draw at most at the display's pace.
        if (Clock::now() - lastDraw >= std::chrono::milliseconds(16)) {
            window.Render();
            NoteFirstFrame();
            lastDraw = Clock::now();
        }
    };
    runner.onShot = [&](const std::string& file) {
        std::string error;
        if (!window.Screenshot(file, error)) {
            std::cerr << "lotbreak: error: " << error << "\n";
            shotFailed = true;
        }
    };
    int code = runner.RunFile(options_.script);
    return code == 0 && shotFailed ? 2 : code;
}

}  // namespace lotbreak
