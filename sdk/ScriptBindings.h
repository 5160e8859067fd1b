#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The scenario runner's commands and paths that belong to the stand-ins.
//
// Commands (one line each, as written in a script):
//   ads fill on|off                 ads reward on|off              ads duration S
//   ads fill FORMAT on|off          ads load S                     ads auto on|off
//   ads loaderror on|off            ads showerror on|off           ads latereward on|off
//   ads close | ads click (the full-screen ad on screen)           ads click banner|bigBanner
//   consent required|notrequired|obtained|unknown|error
//   consent form obtained|dismissed|error
//   firebase available|unavailable  net on|off                     remote KEY = VALUE
//   store reviewrequest|review ok|error CODE                        store complete ok|error CODE
//   store update ok|none|error CODE (CODE: the stand-in's error name, e.g. ErrorUpdateUnavailable)
// FORMAT is interstitial, rewarded, rewardedInterstitial, appOpen, banner or bigBanner. VALUE is an
// integer, a float (with a '.'), true/false or a text (quoted or, as the runner hands it over,
// already unquoted). `net` sets the platform's network reachability, which the stand-ins follow.
//
// Paths: `events` (names of the analytics events sent, oldest first), `events.last`,
// `events.count.NAME`; `ads` (placements of the game's ad requests, oldest first), `ads.last.format`,
// `ads.last.placement`, `ads.count.PLACEMENT`; `ads.showing` (format of the full-screen ad on
// screen, or null); `standins` (the steering as JSON: fill, fillByFormat, reward, duration, load,
// auto, online, consent, firebase, remote) and its members, e.g. `standins.remote.KEY`; `store`
// (sheetsShown, updateChecks, updatesStarted, updatesCompleted: installs that restarted the app).
class ScriptBindings {
  public:
    enum class Result { NotMine, Done, Failed };

    // Registers the commands, the paths and a reset handler (a restart keeps the outside world,
    // see StandIns) with engine::ScriptHooks. Done by itself when the stand-ins are linked in;
    // calling it again does nothing.
    static void Install();

    // words[0] is the command. Failed: `error` says what was wrong with the line.
    static Result RunCommand(const std::vector<std::string>& words, std::string& error);
    // The same for a whole line, split at blanks.
    static Result RunLine(const std::string& line, std::string& error);
    static Result ReadPath(const std::string& path, nlohmann::json& value, std::string& error);

    // The command words and path roots handled here.
    static const std::vector<std::string>& Commands();
    static const std::vector<std::string>& PathRoots();

    // A script value: integer, float with '.', true/false, "quoted string" or bare text; nullopt
    // for an empty or badly quoted one.
    static std::optional<nlohmann::json> ParseValue(const std::string& text);
};

}  // namespace sdk
