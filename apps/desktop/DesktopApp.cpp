/*
 * Runs the program from SDL start-up to the exit code. Run lets Setup prepare logging, content,
 * the store, the platform, the steering and sound, opens the window, and hands over to one of five
 * modes. The game and the editor pace fixed engine steps against the clock by counting the time
 * owed, while the screenshot and script modes do not wait for real time. The world is reset while
 * the window still exists, and the engine's pointers to platform_ and audio_ are cleared before
 * those members die.
 */
#include "apps/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "apps/desktop/EditorEntry.h"
#include "apps/desktop/EditorScreen.h"
#include "apps/desktop/EditorSession.h"
#include "apps/desktop/FocusPause.h"
#include "apps/desktop/Window.h"
#include "apps/sim/SaveGuard.h"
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
#include "engine/UserDirs.h"
#include "game/services/Kestrova.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

namespace lotbreak {
namespace {
// Limits how many steps one pass may run to catch up, so a slow machine still gets to draw.
constexpr int kMaxFixedFramesPerRender = 4;

bool SceneExists(const std::string& name) {
    // With an error code, a missing or unreadable path counts as no scene instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::Content::PathOf("scenes/" + name + ".json"), ec);
}
}  // namespace

DesktopApp::DesktopApp(Options options, Clock::time_point launchedAt)
    : options_(std::move(options)), launchedAt_(launchedAt) {}

DesktopApp::~DesktopApp() {
    // Setup handed the engine pointers to the members audio_ and platform_; they are withdrawn
    // here before the members are destroyed.
    engine::Audio::SetBackend(nullptr);
    engine::Platform::Set(nullptr);
}

std::string DesktopApp::StartScene() {
    for (const char* name : {"Loading", "MainMenu"})
        if (SceneExists(name)) return name;
    return "Game";
}

// Prepares everything the modes rely on, and returns false with a message in `error` at the first
// obstacle. The log sink comes first so that the later steps can report, and the content root is
// settled before any scene is looked up. Sound is the one part that may fail without stopping the
// start.
bool DesktopApp::Setup(std::string& error) {
    const engine::LogLevel threshold = options_.logLevel;
    // Every line stays in memory (the runner's `log` reads it); only those at the threshold print.
    engine::Log::SetSink([threshold](const engine::LogLine& line) {
        if (line.level >= threshold)
            std::cerr << "[" << engine::Log::LevelName(line.level) << "] " << line.text << "\n";
    });
    if (!options_.content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.content, ec)) {
            error = "the content folder " + options_.content + " does not exist";
            return false;
        }
        // Stored as an absolute path, so the root does not depend on the working folder later on.
        engine::Content::SetRoot(std::filesystem::absolute(options_.content).lexically_normal().string());
    }
    if (!std::filesystem::is_directory(engine::Content::Root())) {
        error =
            "no content folder found beside the program (looked for share/lotbreak/content and "
            "content/ above it); name one with --content DIR";
        return false;
    }
    engine::Log::Info("Content from " + engine::Content::Root());
    if (!OpenStore(error)) return false;
    engine::Platform::Set(&platform_);
    // A scripted or screenshot run is steered and must not end because the machine is busy.
    platform_.kernelMemoryFigure = !Steered();
    // A script run is not seeded here, since Script hands its seed to the runner. The seed is
    // optional rather than zero by default, so an explicit 0 is honoured; a seed taken from the
    // clock is logged and can be given again to repeat the random sequence.
    if (options_.script.empty()) {
        uint64_t seed =
            options_.seed ? *options_.seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count());
        engine::Random::Seed(seed);
        engine::Log::Info("Random seed " + std::to_string(seed));
    }
    if (!options_.remote.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options_.remote, ec)) {
            error = "the remote configuration file " + options_.remote + " does not exist";
            return false;
        }
        // Must be set before ApplySteering below, which copies it into the steering.
        remoteFile_ = std::filesystem::absolute(options_.remote).string();
    }
    ApplySteering();
    // A player's session keeps its analytics events as JSON lines; scripted runs stay in memory.
    if (!Steered()) {
        const std::string analytics = sdk::FirebaseAnalytics::DefaultOutputFile();
        if (analytics.empty())
            std::cerr << "lotbreak: warning: neither XDG_STATE_HOME nor HOME is set; analytics events are "
                         "kept in memory only\n";
        sdk::FirebaseAnalytics::SetOutputFile(analytics);
    }
    if (audio_.Open()) engine::Audio::SetBackend(&audio_);
    return true;
}

// Chooses the store in a fixed order: an editor run takes memory even when a file is named, then
// the named file, then the default path for a player's session, and memory for what is left.
// EditFromGame calls this again to return to the same store after editing.
bool DesktopApp::OpenStore(std::string& error) {
    // Scripts and screenshots start from a fresh store unless told otherwise.
    std::string save = options_.save;
    // The editor's play-tests run on a scratch store; a player's progress is never opened.
    if (options_.edit) save = ":memory:";
    if (save.empty() && !Steered()) {
        save = engine::SettingsStore::DefaultPath();
        if (save == ":memory:")
            std::cerr << "lotbreak: warning: neither XDG_DATA_HOME nor HOME is set; progress is kept in "
                         "memory only and lost at exit (--save FILE keeps it)\n";
    }
    if (save.empty()) save = ":memory:";
    if (save != ":memory:") {
        std::error_code ec;
        // A bare file name has an empty parent folder; whatever comes of that goes into ec and
        // does not stop the start.
        std::filesystem::create_directories(std::filesystem::path(save).parent_path(), ec);
        if (std::filesystem::is_directory(save, ec)) {
            error = "--save " + save + " is a folder, not a file";
            return false;
        }
    }
    // Kept for Script, which passes it on to the runner.
    storeProtection_ = SaveGuard::Open(save);
    return true;
}

// Writes the command line's choices over the current steering and leaves alone what was not given,
// apart from networkReachable, which is set either way. Setup calls it once, and the script runner
// calls it after each reset through onReset, so it must be repeatable.
void DesktopApp::ApplySteering() {
    sdk::Steering& steering = sdk::Steering::Current();
    if (!remoteFile_.empty()) steering.remoteFile = remoteFile_;
    platform_.networkReachable = !options_.offline;
    if (options_.offline) steering.online = false;
    if (options_.adsFill) steering.fill = *options_.adsFill;
    // The player closes ads in the window; scripts and screenshots, with nobody to close them, keep
    // the stand-ins' timed close.
    if (!Steered()) steering.autoCloseAds = false;
}

bool DesktopApp::Steered() const {
    return !options_.script.empty() || !options_.screenshot.empty();
}

// Called after each render but logs only once, measuring from the launch time passed to the
// constructor.
void DesktopApp::NoteFirstFrame() {
    if (firstFrameNoted_) return;
    firstFrameNoted_ = true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launchedAt_).count();
    engine::Log::Info("First frame on screen " + std::to_string(ms) + " ms after launch");
}

int DesktopApp::Run() {
    // Video is required and its failure ends the run with code 2; sound and gamepads are optional
    // and only leave a log line.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "lotbreak: error: " << SDL_GetError() << "\n";
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        engine::Log::Warning(std::string("No sound: ") + SDL_GetError());
    if (!Steered() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Info(std::string("No gamepads: ") + SDL_GetError());
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    // Stays 2 unless a mode runs, so a failed Setup or a window that does not open needs no code
    // of its own.
    int code = 2;
    {
        std::string error;
        Window window(options_.dev);
        // The short circuit matters: the window, and the placement computed for it, are only tried
        // once Setup has succeeded, and both report through the same `error`.
        if (!Setup(error) || !window.Open(Placement(), options_.fullscreen, error)) {
            std::cerr << "lotbreak: error: " << error << "\n";
        } else if (options_.edit && !options_.screenshot.empty()) {
            code = EditScreenshot(window);
        } else if (options_.edit) {
            code = Edit(window, false);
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

std::string DesktopApp::PlacementFile() {
    const std::string state = engine::UserDirs::State();
    return state.empty() ? std::string() : state + "/window.json";
}

WindowPlacement::Rect DesktopApp::Placement() const {
    // Scripts and screenshots draw at a fixed size, so their pictures do not depend on the screen.
    if (options_.width || Steered())
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width.value_or(540),
                options_.height.value_or(960)};
    const std::string file = PlacementFile();
    auto remembered = file.empty() ? std::nullopt : WindowPlacement::Load(file);
    return WindowPlacement::Choose(remembered, Window::UsableDisplays());
}

int DesktopApp::Interactive(Window& window) {
    engine::SceneManager::LoadScene(StartScene());
    FocusPause pause([](bool foreground) { Kestrova::NotifyFocus(foreground); },
                     [this](bool paused) { audio_.Pause(paused); });
    window.onForeground = [&pause](bool foreground) { pause.SetForeground(foreground); };
    window.screenshotFolder = engine::UserDirs::Pictures();
    EditorEntry entry(window.atlas());
    if (options_.dev) window.SetLayer(&entry);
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
        if (entry.TakeRequest()) {
            EditFromGame(window);
            window.SetLayer(&entry);
            // The time spent in the editor must not count as owed, so the clock restarts and one
            // step runs at once.
            last = Clock::now();
            owed = step;
        }
        // Sleeps for what is left until a full step is owed, less the time this pass took since
        // `last`. Waits under a millisecond are skipped.
        auto wait = step - owed - (Clock::now() - last);
        if (wait > Seconds(0.001)) std::this_thread::sleep_for(wait);
    }
    // A size given on the command line is for this run only, so it does not replace the remembered
    // placement.
    if (auto rect = window.WindowedRect(); rect && !options_.width)
        if (const std::string file = PlacementFile(); !file.empty() && !WindowPlacement::Save(file, *rect))
            engine::Log::Warning("Cannot remember the window's place in " + file);
    return 0;
}

// The order protects the player's progress: the running world is reset first, then the store is
// swapped for one in memory, and only then does the editor start. Afterwards a second reset clears
// what the editor left before the real store is opened and the start scene loaded. If the store
// cannot be opened, the error is logged and the game starts all the same.
void DesktopApp::EditFromGame(Window& window) {
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    Edit(window, true);
    engine::ResetProcessState();
    std::string error;
    if (!OpenStore(error)) engine::Log::Error("Cannot open the settings store again: " + error);
    engine::SceneManager::LoadScene(StartScene());
}

// Uses the same time accounting as Interactive, but engine steps run only while the session is
// playing a level. Opened from the game it gets an empty file name instead of the one on the
// command line.
int DesktopApp::Edit(Window& window, bool fromGame) {
    EditorSession session(window, options_.force);
    session.Open(fromGame ? std::string() : options_.editFile);
    using Seconds = std::chrono::duration<double>;
    const Seconds step(engine::Time::kFixedStep);
    auto last = Clock::now();
    Seconds owed = step;
    while (window.PumpEvents() && !platform_.quitRequested) {
        const auto now = Clock::now();
        owed += now - last;
        last = now;
        if (session.playing()) {
            for (int frames = 0; owed >= step && frames < kMaxFixedFramesPerRender; ++frames, owed -= step) {
                window.SyncScreenSize();
                engine::Engine::Step();
            }
        }
        if (!session.Tick(fromGame)) break;
        // The editor itself runs no frames: it owes none and waits a frame's time for input.
        if (!session.playing()) owed = Seconds(0);
        if (owed > step) owed = step;
        window.Render();
        NoteFirstFrame();
        const auto wait = step - owed - (Clock::now() - last);
        if (wait > Seconds(0.001)) std::this_thread::sleep_for(wait);
    }
    return 0;
}

// Draws the editor for a fixed number of passes and saves the picture. With 3 frames, events are
// pumped three times and the window is rendered twice, and then the screenshot is taken.
int DesktopApp::EditScreenshot(Window& window) {
    window.keysActive = false;
    EditorScreen editor(window.atlas(), options_.force);
    editor.Open(options_.editFile);
    window.SetLayer(&editor);
    for (int i = 0; i < options_.frames; ++i) {
        window.PumpEvents(false);
        if (i + 1 < options_.frames) window.Render();
    }
    std::string error;
    const bool ok = window.Screenshot(options_.screenshot, error);
    // The editor is a local object, so the window must drop its pointer before this function
    // returns.
    window.SetLayer(nullptr);
    if (!ok) std::cerr << "lotbreak: error: " << error << "\n";
    return ok ? 0 : 2;
}

int DesktopApp::Screenshot(Window& window) {
    window.keysActive = false;
    engine::SceneManager::LoadScene(StartScene());
    // One fixed frame per rendered frame, so the picture does not depend on the machine's speed.
    for (int i = 0; i < options_.frames; ++i) {
        window.PumpEvents(false);
        engine::Engine::Step();
        // The last step is not rendered here, because the screenshot is taken straight after the
        // loop.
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

// Connects the window to the script runner through callbacks: frames pump events and draw now and
// then, shots save pictures, and resets bring the steering back. The callbacks hold references to
// locals of this function, which is fine because RunFile finishes before they go.
int DesktopApp::Script(Window& window) {
    window.keysActive = false;
    ScriptRunner runner(std::cout, std::cerr);
    if (options_.seed) runner.SetSeed(*options_.seed);
    runner.ProtectStore(storeProtection_);
    runner.onReset = [this] { ApplySteering(); };
    // Set one second back so that the very first frame is drawn.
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
    // The runner's own failure code takes precedence; a failed picture turns only an otherwise
    // successful run into 2.
    return code == 0 && shotFailed ? 2 : code;
}

}  // namespace lotbreak
