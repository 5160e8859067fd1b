#include "apps/desktop/FocusPause.h"

#include "engine/Time.h"

namespace lotbreak {

void FocusPause::SetForeground(bool foreground) {
    if (foreground == !paused_) return;
    if (!foreground) {
        paused_ = true;
        savedScale_ = engine::Time::timeScale;
        engine::Time::timeScale = 0;
        if (sound_) sound_(true);
        if (notify_) notify_(false);
        return;
    }
    paused_ = false;
    // Only our zero is undone; a scale set while away (a screen that froze the game) stays.
    if (engine::Time::timeScale == 0) engine::Time::timeScale = savedScale_;
    if (sound_) sound_(false);
    if (notify_) notify_(true);
}

}  // namespace lotbreak
