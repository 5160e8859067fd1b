#pragma once
#include <functional>
#include <string>

namespace lotbreak {

// What both boosters ask of the rest of the game: the button sound, a short message, a rewarded
// advertisement, analytics and the services log. A missing collaborator is skipped.
class BoosterServices {
  public:
    static void PlayButtonSound();
    static void ShowDialogueBox(const std::string& text);
    // Asks the services facade for a rewarded advertisement; without a facade the request is skipped.
    static void ShowRewarded(const std::string& placement, std::function<void()> success,
                             std::function<void()> failure);
    static void LogEvent(const std::string& eventName);
    static void Log(const std::string& text);
    // The stock counts on the level screen (GameUIController's SetHintNumText / SetHelicopterNumText).
    static void ShowHintCount();
    static void ShowHelicopterCount();
    // The level number being played, as the boosters' events and unlocks read it.
    static long long LevelNumber();
};

}  // namespace lotbreak
