#pragma once
#include <chrono>
#include <string>

#include "apps/desktop/AudioOut.h"
#include "apps/desktop/Options.h"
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
    int Interactive(Window& window);
    int Screenshot(Window& window);
    int Script(Window& window);
    void NoteFirstFrame();

    Options options_;
    Clock::time_point launchedAt_;
    bool firstFrameNoted_ = false;
    engine::DesktopPlatform platform_;
    AudioOut audio_;
};

}  // namespace lotbreak
