#pragma once
#include <string>

#include "apps/desktop/EditorScreen.h"
#include "apps/desktop/PlayTest.h"
#include "apps/desktop/PlayTestBar.h"

namespace lotbreak {

class Window;

// The level editor and its play-tests in one window: which layer shows, and whether the game runs.
class EditorSession {
  public:
    EditorSession(Window& window, bool force);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    void Open(const std::string& file) { screen_.Open(file); }
    // After the window's events: starts a play-test asked for, ends one that is over. False once the
    // editor is to be left (Escape with nothing selected, when `leaveOnEscape`).
    bool Tick(bool leaveOnEscape);
    // The level scene runs (fixed frames) while a play-test is on.
    bool playing() const { return play_.running(); }
    EditorScreen& screen() { return screen_; }

  private:
    Window& window_;
    EditorScreen screen_;
    PlayTest play_;
    PlayTestBar bar_;
};

}  // namespace lotbreak
