/*
 * Swaps one window between the editor screen and a running play-test: each Tick polls the requests
 * left by the screen and the bar, starts or stops the run, and hands the window the layer that
 * goes with it.
 */
#include "apps/desktop/EditorSession.h"

#include "apps/desktop/Window.h"

namespace lotbreak {

EditorSession::EditorSession(Window& window, bool force)
    : window_(window), screen_(window.atlas(), force), bar_(window.atlas()) {
    window_.SetLayer(&screen_);
    window_.onBack = [this] { bar_.RequestBack(); };
}

EditorSession::~EditorSession() {
    play_.Stop();
    window_.SetLayer(nullptr);
    window_.onBack = nullptr;
}

bool EditorSession::Tick(bool leaveOnEscape) {
    if (play_.running()) {
        if (bar_.TakeBackRequest() || play_.Over()) {
            const std::string outcome = play_.Outcome();
            play_.Stop();
            screen_.Say(outcome);
            window_.SetLayer(&screen_);
        }
        return true;
    }
    // With no run on, a pending back request is taken and dropped, so it cannot end the next
    // play-test on its first tick.
    bar_.TakeBackRequest();
    if (screen_.TakeCloseRequest() && leaveOnEscape) return false;
    if (screen_.TakePlayRequest()) {
        std::string error;
        if (play_.Start(screen_.editor().Level(), error))
            window_.SetLayer(&bar_);
        else
            screen_.Say("Cannot play: " + error, true);
    }
    return true;
}

}  // namespace lotbreak
