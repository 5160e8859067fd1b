#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/sim/ScriptParser.h"

namespace lotbreak {

// Runs scenario scripts against the engine and the game linked into the program. The headless runner
// and the window (`lotbreak --script`) share it: the window draws in `onFrame` and writes pictures in
// `onShot`.
//
// Exit codes: 0 when every expect held, 1 at the first that failed, 2 on a script error.
class ScriptRunner {
  public:
    enum class Status { Ok, Failed, Error };

    ScriptRunner(std::ostream& out, std::ostream& err);

    // Called after every frame the runner runs.
    std::function<void()> onFrame;
    // `shot FILE` with FILE resolved from the script's folder; without it the command does nothing.
    std::function<void(const std::string& file)> onShot;

    // Called after every `reset`: the front end puts back the stand-ins' behaviour its command line
    // set (no fill, offline, a remote file), so a reset starts from that baseline.
    std::function<void()> onReset;
    // `reset` is refused with this reason (a script error) instead of emptying the store.
    void ProtectStore(std::string reason) { storeProtection_ = std::move(reason); }

    // The seed of `reset` without one (and of the run's start); the engine's default when unset.
    void SetSeed(uint64_t seed) { seed_ = seed; }
    // Ends the script after the frame in progress (e.g. the window was closed); the run then exits 2.
    void Stop() { stopRequested_ = true; }

    // "-" reads standard input.
    int RunFile(const std::string& path);
    // `label` names the script in messages; relative files are taken from `baseDir`.
    int RunText(const std::string& text, const std::string& label, const std::string& baseDir);

    static int ExitCode(Status status);

  private:
    using Handler = Status (ScriptRunner::*)(const ScriptLine&);

    Status Execute(const ScriptLine& line);
    Status Error(const std::string& message);
    Status RunFrames(uint64_t frames);
    std::string Resolve(const std::string& file) const;
    void StartProcess();
    std::string storeProtection_;
    void ApplySeed();
    Status Boot();
    Status RunHook(const ScriptLine& line);

    Status CmdReset(const ScriptLine& line);
    Status CmdRestart(const ScriptLine& line);
    Status CmdPref(const ScriptLine& line);
    Status CmdClock(const ScriptLine& line);
    Status CmdNet(const ScriptLine& line);
    Status CmdMemory(const ScriptLine& line);
    Status CmdBoot(const ScriptLine& line);
    Status CmdScene(const ScriptLine& line);
    Status CmdWait(const ScriptLine& line);
    Status CmdFrames(const ScriptLine& line);
    Status CmdTap(const ScriptLine& line);
    Status CmdClick(const ScriptLine& line);
    Status CmdKey(const ScriptLine& line);
    Status CmdPrint(const ScriptLine& line);
    Status CmdDump(const ScriptLine& line);
    Status CmdShot(const ScriptLine& line);
    Status CmdExpect(const ScriptLine& line);
    Status CmdCall(const ScriptLine& line);

    static const std::map<std::string, Handler>& Handlers();

    std::ostream& out_;
    std::ostream& err_;
    std::string label_;
    std::string baseDir_;
    int lineNumber_ = 0;
    std::optional<uint64_t> seed_;
    uint64_t seedInUse_ = 0;
    bool started_ = false;  // the app was booted since the last reset or restart
    bool stopRequested_ = false;
};

}  // namespace lotbreak
