#pragma once
#include <functional>

namespace lotbreak {

// The window out of the player's sight (focus lost or minimised) pauses the game: time scale 0,
// sound paused, and the services facade told the app went to the background; coming back resumes
// and tells it the app returned. A time scale the game set meanwhile is kept.
class FocusPause {
  public:
    // `notify` is the app's focus path (the facade's focus handler); `sound` pauses (true) and
    // resumes (false) the sound. Either may be empty.
    FocusPause(std::function<void(bool foreground)> notify, std::function<void(bool pause)> sound)
        : notify_(std::move(notify)), sound_(std::move(sound)) {}

    void SetForeground(bool foreground);
    bool paused() const { return paused_; }

  private:
    std::function<void(bool)> notify_;
    std::function<void(bool)> sound_;
    bool paused_ = false;
    float savedScale_ = 1;
};

}  // namespace lotbreak
