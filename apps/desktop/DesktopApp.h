#pragma once
#include <chrono>
#include <string>

#include "apps/desktop/AudioOut.h"
#include "apps/desktop/Options.h"
#include "apps/desktop/WindowPlacement.h"
#include "engine/Platform.h"

namespace lotbreak {

class Window;

// The game as players see it: sets up content, the settings store, the platform, the stand-ins'
// steering and sound, then runs the window interactively, for a screenshot, or under a script.
class DesktopApp {
  public:
    using Clock = std::chrono::steady_clock;
    DesktopApp(Options options, Clock::time_point launchedAt);
    ~DesktopApp();
    int Run();

    // The scene the window starts at: "Loading" when the content has it, else "MainMenu", else "Game".
    static std::string StartScene();

  private:
    bool Setup(std::string& error);
    bool OpenStore(std::string& error);
    // What the command line set for the stand-ins; again after a script's `reset`.
    void ApplySteering();
    // A script or screenshot run, not a player's session.
    bool Steered() const;
    // Where the window opens: --size, else the remembered place, else the fitting size.
    WindowPlacement::Rect Placement() const;
    // $XDG_STATE_HOME/lotbreak/window.json; "" when there is no state folder.
    static std::string PlacementFile();
    int Interactive(Window& window);
    int Screenshot(Window& window);
    int Script(Window& window);
    // The level editor until the window closes (or, opened from the game, until it is left).
    int Edit(Window& window, bool fromGame);
    int EditScreenshot(Window& window);
    // The editor opened from the game's settings panel, then the game again from its start.
    void EditFromGame(Window& window);
    void NoteFirstFrame();

    Options options_;
    Clock::time_point launchedAt_;
    bool firstFrameNoted_ = false;
    std::string remoteFile_;
    std::string storeProtection_;
    engine::DesktopPlatform platform_;
    AudioOut audio_;
};

}  // namespace lotbreak
