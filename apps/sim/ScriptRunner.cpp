/*
 * Runs a script one command at a time and turns the outcome into an exit code. RunFile reads the
 * text, RunText parses it, and Execute looks each command word up in Handlers and then among the
 * commands registered with the engine. Commands that need the game to move on call RunFrames, and
 * input commands queue their input first so that the next frame handles it. Each command returns a
 * Status, and the first that is not Ok ends the run. The started_ flag makes the first `scene`
 * after a reset or restart boot the app, and seedInUse_ lets a restart repeat the seed.
 */
#include "apps/sim/ScriptRunner.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/sim/Expectation.h"
#include "apps/sim/InputTarget.h"
#include "apps/sim/PathReader.h"
#include "apps/sim/StateDump.h"
#include "apps/sim/ValueText.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/ScriptHooks.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
using Status = ScriptRunner::Status;

constexpr const char* kLoadingScene = "Loading";
// The error text in CmdScene spells this limit out as 120, so the two have to change together.
constexpr double kStartupLimitSeconds = 120;
constexpr uint64_t kSceneLoadFrameLimit = 10;

// Commands that another part of the game registers once it is built.
const std::map<std::string, std::string>& PendingCommands() {
    // RunHook looks here after it has found no registered command, so an entry merely selects a
    // clearer error message and does not get in the way once the command is registered.
    static const std::map<std::string, std::string> owners{
        {"level", "the level board"},          {"ads", "the ad stand-ins"},
        {"consent", "the consent stand-in"},   {"remote", "the remote-config stand-in"},
        {"firebase", "the Firebase stand-in"}, {"focus", "the services facade"},
    };
    return owners;
}

// Commands that fake device state go through here: they change the current platform when it is
// scriptable, else the one that Scripted() returns.
engine::ScriptablePlatform& Scriptable() {
    if (auto* p = dynamic_cast<engine::ScriptablePlatform*>(&engine::Platform::Get())) return *p;
    return engine::ScriptablePlatform::Scripted();
}

bool SceneFileExists(const std::string& name) {
    // With the error_code overload a file system failure reads as "no such scene" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::Content::PathOf("scenes/" + name + ".json"), ec);
}

std::string Joined(const std::vector<std::string>& lines, const std::string& separator) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : separator) + l;
    return out;
}

// Joins the words as written, with one blank between them. Quotes are kept, so `[ "a" ]` is still
// JSON when CmdExpect parses it.
std::string RawArgs(const ScriptLine& line, size_t from) {
    std::string out;
    for (size_t i = from; i < line.args.size(); ++i) out += (i == from ? "" : " ") + line.args[i].raw;
    return out;
}

// A number of seconds or frames written as an integer or a float; false when it is not one or negative.
bool NonNegativeNumber(const ScriptToken& token, double& out) {
    nlohmann::json v;
    std::string ignored;
    // Quoted numbers are refused, and is_number drops true, false and null, which ParseValue
    // accepts. For a negative number `out` is written although the result is false.
    if (token.quoted || !ScriptParser::ParseValue(token, v, ignored) || !v.is_number()) return false;
    out = v.get<double>();
    return out >= 0;
}

bool OnOff(const ScriptToken& token, bool& on) {
    if (token.text != "on" && token.text != "off") return false;
    on = token.text == "on";
    return true;
}
}  // namespace

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int ScriptRunner::ExitCode(Status status) {
    switch (status) {
        case Status::Ok:
            return 0;
        case Status::Failed:
            return 1;
        default:
            return 2;
    }
}

const std::map<std::string, ScriptRunner::Handler>& ScriptRunner::Handlers() {
    static const std::map<std::string, Handler> handlers{
        {"reset", &ScriptRunner::CmdReset},   {"restart", &ScriptRunner::CmdRestart},
        {"pref", &ScriptRunner::CmdPref},     {"clock", &ScriptRunner::CmdClock},
        {"net", &ScriptRunner::CmdNet},       {"memory", &ScriptRunner::CmdMemory},
        {"boot", &ScriptRunner::CmdBoot},     {"scene", &ScriptRunner::CmdScene},
        {"wait", &ScriptRunner::CmdWait},     {"frames", &ScriptRunner::CmdFrames},
        {"tap", &ScriptRunner::CmdTap},       {"click", &ScriptRunner::CmdClick},
        {"key", &ScriptRunner::CmdKey},       {"print", &ScriptRunner::CmdPrint},
        {"dump", &ScriptRunner::CmdDump},     {"shot", &ScriptRunner::CmdShot},
        {"expect", &ScriptRunner::CmdExpect}, {"call", &ScriptRunner::CmdCall},
    };
    return handlers;
}

int ScriptRunner::RunFile(const std::string& path) {
    std::string text;
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        // Standard input has no folder of its own, so relative files are taken from the current
        // directory.
        return RunText(ss.str(), "stdin", std::filesystem::current_path().string());
    }
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // On some systems a directory can be opened as a stream, hence the test for a regular file
    // besides the stream's own state.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        err_ << path << ": error: cannot read the script" << std::endl;
        return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string dir = std::filesystem::path(path).parent_path().string();
    // parent_path of a bare name such as test.txt is empty; "." stands for the same folder.
    return RunText(ss.str(), path, dir.empty() ? "." : dir);
}

int ScriptRunner::RunText(const std::string& text, const std::string& label, const std::string& baseDir) {
    label_ = label;
    baseDir_ = baseDir;
    // Clears a stop left from an earlier run, so one runner can run several scripts.
    stopRequested_ = false;
    std::vector<ScriptLine> lines;
    std::string error;
    // Parse stores the number of the bad line in lineNumber_, which Error then prints. As the
    // whole text is parsed first, a malformed last line keeps even the first command from running.
    if (!ScriptParser::Parse(text, lines, lineNumber_, error)) return ExitCode(Error(error));
    StartProcess();
    for (const ScriptLine& line : lines) {
        lineNumber_ = line.number;
        Status status = Status::Error;
        try {
            status = Execute(line);
        } catch (const std::exception& e) {
            // Nothing a script does may end in a crash: what escaped a command is a script error.
            status = Error(line.command + ": stopped by an unexpected failure: " + e.what());
        }
        if (status != Status::Ok) {
            out_.flush();
            return ExitCode(status);
        }
    }
    out_.flush();
    return 0;
}

void ScriptRunner::StartProcess() {
    // A run starts like a fresh launch on the fixed test moment; the store is left as it was opened.
    engine::Clock::Reset();
    // A seed given with SetSeed wins over the engine's. The choice is remembered because
    // CmdRestart seeds the generator with it again.
    seedInUse_ = seed_ ? *seed_ : engine::Random::seed();
    ApplySeed();
    started_ = false;
}

void ScriptRunner::ApplySeed() {
    engine::Random::Seed(seedInUse_);
    engine::Log::Debug("Random seed " + std::to_string(seedInUse_));
}

Status ScriptRunner::Execute(const ScriptLine& line) {
    // Built-in commands come first, so a registered command of the same name is not reached from
    // here. CmdNet passes its line on to the registered one itself.
    auto it = Handlers().find(line.command);
    if (it != Handlers().end()) return (this->*(it->second))(line);
    return RunHook(line);
}

// Returns Status::Error so that a command can report and leave in one statement. Flushing out_
// first keeps earlier `print` output ahead of the message when both streams end up in the same
// place.
Status ScriptRunner::Error(const std::string& message) {
    out_.flush();
    err_ << label_ << ":" << lineNumber_ << ": error: " << message << std::endl;
    return Status::Error;
}

// Works on the text of the path alone and does not ask whether the file exists: with the base
// folder a/b, ../c.json becomes a/c.json. An absolute path is returned unchanged.
std::string ScriptRunner::Resolve(const std::string& file) const {
    std::filesystem::path p(file);
    if (p.is_absolute()) return file;
    return (std::filesystem::path(baseDir_) / p).lexically_normal().string();
}

Status ScriptRunner::RunFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) {
        engine::Engine::Step();
        if (onFrame) onFrame();
        // Tested after onFrame, so a Stop() called while drawing takes effect in the same frame,
        // even when it is the last one asked for. Callers must pass the error on instead of
        // continuing.
        if (stopRequested_) return Error("stopped before the script ended");
    }
    return Status::Ok;
}

Status ScriptRunner::RunHook(const ScriptLine& line) {
    const std::string& name = line.command;
    if (const auto* command = engine::ScriptHooks::FindCommand(name)) {
        std::vector<std::string> args;
        // Just the unquoted text is handed over: a registered command gets the same argument for 5
        // and "5".
        for (const auto& a : line.args) args.push_back(a.text);
        // `level N FILE`: the file is the script's, so it is taken from the script's folder.
        if (name == "level" && args.size() >= 2) args[1] = Resolve(args[1]);
        std::string error;
        if (!(*command)(args, error))
            return Error(name + ": " + (error.empty() ? "the command failed" : error));
        return Status::Ok;
    }
    auto pending = PendingCommands().find(name);
    if (pending != PendingCommands().end()) return Error(name + ": " + pending->second + " is not built yet");
    return Error("unknown command \"" + name + "\"");
}

// Arguments and store protection are checked before anything is changed, so a refused reset leaves
// the process, the store and the clock as they were.
Status ScriptRunner::CmdReset(const ScriptLine& line) {
    if (line.args.size() > 1) return Error("expected `reset [SEED]`");
    uint64_t seed = seed_ ? *seed_ : 0;
    bool haveSeed = seed_.has_value();
    if (line.args.size() == 1) {
        const std::string& s = line.args[0].text;
        // 19 digits are at most 9999999999999999999, which is below the uint64_t limit of
        // 18446744073709551615, so stoull cannot overflow. A sign fails the digit test.
        if (line.args[0].quoted || s.empty() || s.find_first_not_of("0123456789") != std::string::npos ||
            s.size() > 19)
            return Error("reset: the seed must be a non-negative integer, got " + line.args[0].raw);
        seed = std::stoull(s);
        haveSeed = true;
    }
    if (!storeProtection_.empty()) return Error("reset: refused: " + storeProtection_);
    engine::ResetProcessState();
    engine::SettingsStore::Current().DeleteAll();
    engine::Clock::Reset();
    // The command's own seed comes first, then the one from SetSeed, then the engine's. With
    // SetSeed(5), `reset 7` uses 7 and a later plain `reset` uses 5.
    seedInUse_ = haveSeed ? seed : engine::Random::seed();
    ApplySeed();
    Scriptable().Clear();
    engine::ScriptHooks::RunResetHandlers(true);
    // Has to come after Clear() and the reset handlers, or they could undo what the front end puts
    // back here.
    if (onReset) onReset();
    started_ = false;
    return Status::Ok;
}

Status ScriptRunner::CmdRestart(const ScriptLine& line) {
    if (!line.args.empty()) return Error("expected `restart` without arguments");
    // The test clock runs on game time, which a relaunch sets back to zero: carry the moment over.
    const bool testClock = engine::Clock::isTest();
    // Both values must be read before ResetProcessState. If local time is 7200 and UTC is 3600,
    // the offset is 3600, and SetTest gets 7200 and 3600 back.
    const double local = engine::Clock::LocalNow();
    const double offset = local - engine::Clock::UtcNow();
    engine::ResetProcessState();
    if (testClock) engine::Clock::SetTest(local, offset);
    // Repeats the seed in use: after `reset 7`, a restart seeds with 7 again. Unlike CmdReset,
    // this command does not empty the settings store or clear the scripted platform.
    ApplySeed();
    engine::ScriptHooks::RunResetHandlers(false);
    started_ = false;
    return Status::Ok;
}

Status ScriptRunner::CmdPref(const ScriptLine& line) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    const auto& a = line.args;
    // The word count decides between the two forms: `pref del KEY` has two words, while `pref del
    // = 5` has three and sets a key named del.
    if (a.size() == 2 && a[0].text == "del" && !a[0].quoted) {
        store.DeleteKey(a[1].text);
        return Status::Ok;
    }
    if (a.size() != 3 || a[1].text != "=" || a[1].quoted || a[0].text.empty())
        return Error("expected `pref KEY = VALUE` or `pref del KEY`");
    nlohmann::json value;
    std::string error;
    if (!ScriptParser::ParseValue(a[2], value, error)) return Error("pref " + a[0].text + ": " + error);
    const std::string& key = a[0].text;
    // A boolean is stored as the integer 1 or 0.
    if (value.is_boolean()) {
        store.SetInt(key, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        // The script reads 64-bit integers but SetInt is given an int, so 3000000000 is refused
        // here instead of being cut by the cast.
        if (v < INT32_MIN || v > INT32_MAX)
            return Error("pref " + key + ": " + a[2].raw + " does not fit an integer");
        store.SetInt(key, static_cast<int>(v));
    } else if (value.is_number_float()) {
        store.SetFloat(key, static_cast<float>(value.get<double>()));
    } else if (value.is_string()) {
        store.SetString(key, value.get<std::string>());
    } else {
        return Error("pref " + key + ": a stored value is an integer, a float or a \"string\"");
    }
    return Status::Ok;
}

Status ScriptRunner::CmdClock(const ScriptLine& line) {
    const char* usage = "expected `clock YYYY-MM-DDTHH:MM:SS` or `clock +S`";
    if (line.args.size() != 1 || line.args[0].quoted) return Error(usage);
    const std::string& text = line.args[0].text;
    // A leading sign means a relative move. The sign is taken off and the rest must be a number of
    // its own: -30 is read as 30 and moves the clock by -30, and a lone + fails because nothing is
    // left to parse.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        ScriptToken magnitude{text.substr(1), text.substr(1), false};
        double seconds = 0;
        if (!NonNegativeNumber(magnitude, seconds)) return Error(usage);
        engine::Clock::Move(text[0] == '+' ? seconds : -seconds);
        return Status::Ok;
    }
    double moment = 0;
    if (!engine::Clock::Parse(text, moment)) return Error(usage);
    // A clock already in test mode keeps its distance between local time and UTC; otherwise the
    // two start out equal.
    const double offset = engine::Clock::isTest() ? engine::Clock::LocalNow() - engine::Clock::UtcNow() : 0;
    engine::Clock::SetTest(moment, offset);
    return Status::Ok;
}

Status ScriptRunner::CmdNet(const ScriptLine& line) {
    bool on = false;
    if (line.args.size() != 1 || !OnOff(line.args[0], on)) return Error("expected `net on` or `net off`");
    // The stand-ins follow reachability themselves when they are linked in.
    if (engine::ScriptHooks::FindCommand("net")) return RunHook(line);
    Scriptable().networkReachable = on;
    return Status::Ok;
}

Status ScriptRunner::CmdMemory(const ScriptLine& line) {
    double mb = 0;
    // The upper limit keeps the conversion in range: 1e9 megabytes are about 1.05e15 bytes, which
    // int64_t holds. A fraction is fine: 1.5 gives 1572864 bytes.
    if (line.args.size() != 1 || !NonNegativeNumber(line.args[0], mb) || mb > 1e9)
        return Error("expected `memory MB` with a number of megabytes");
    Scriptable().availableMemory = static_cast<int64_t>(mb * 1024 * 1024);
    return Status::Ok;
}

Status ScriptRunner::Boot() {
    // Set even when there is no Loading scene, so that a following `scene` goes straight to its
    // own load instead of booting again.
    started_ = true;
    if (!SceneFileExists(kLoadingScene)) {
        engine::Log::Warning(std::string("boot: the content has no ") + kLoadingScene + " scene (scenes/" +
                             kLoadingScene + ".json), so nothing was started");
        return Status::Ok;
    }
    engine::SceneManager::LoadScene(kLoadingScene);
    // Loading takes effect while frames run. Up to ten are run, for i from 0 to 9; if the scene is
    // still pending after that, i is 10 and the command fails.
    for (uint64_t i = 0; engine::SceneManager::IsPending(kLoadingScene); ++i) {
        if (i >= kSceneLoadFrameLimit) return Error("boot: the Loading scene was not loaded");
        if (RunFrames(1) != Status::Ok) return Status::Error;
    }
    if (!engine::SceneManager::lastLoadErrors().empty())
        return Error("boot: the Loading scene has faults: " +
                     Joined(engine::SceneManager::lastLoadErrors(), "; "));
    return Status::Ok;
}

Status ScriptRunner::CmdBoot(const ScriptLine& line) {
    if (!line.args.empty()) return Error("expected `boot` without arguments");
    return Boot();
}

// Goes through up to three stages: boot the app if that has not happened, load the named scene
// unless it is already active, then run a settling frame if either stage brought in a scene.
// Asking for the scene that is already active in a started app therefore runs no frame.
Status ScriptRunner::CmdScene(const ScriptLine& line) {
    if (line.args.size() != 1 || line.args[0].text.empty()) return Error("expected `scene NAME`");
    const std::string& name = line.args[0].text;
    bool settle = false;
    if (!started_) {
        const bool hasLoading = SceneFileExists(kLoadingScene);
        if (Boot() != Status::Ok) return Status::Error;
        // The limit is counted in frames: 120 seconds at a step of 0.02, for example, would be
        // 6000.
        const auto limit =
            static_cast<uint64_t>(std::llround(kStartupLimitSeconds / engine::Time::kFixedStep));
        // Waits for the game to leave the Loading scene by itself, so that the load below does not
        // cut start-up short. Without such a scene there is nothing to wait for.
        for (uint64_t i = 0; hasLoading && engine::SceneManager::activeSceneName() == kLoadingScene; ++i) {
            if (i >= limit)
                return Error("scene " + name +
                             ": start-up did not leave the Loading scene within 120 game seconds");
            if (RunFrames(1) != Status::Ok) return Status::Error;
        }
        if (!engine::SceneManager::lastLoadErrors().empty())
            return Error(
                "scene " + name + ": the scene " + engine::SceneManager::activeSceneName() +
                " that start-up loaded has faults: " + Joined(engine::SceneManager::lastLoadErrors(), "; "));
        settle = hasLoading;
    }
    // Start-up may have ended in the requested scene already, and then it is not loaded a second
    // time.
    if (engine::SceneManager::activeSceneName() != name) {
        if (!SceneFileExists(name))
            return Error("scene " + name + ": there is no scene file " +
                         engine::Content::PathOf("scenes/" + name + ".json"));
        engine::SceneManager::LoadScene(name);
        // Both conditions are needed: the load must no longer be pending, and the requested scene
        // must really be the active one.
        for (uint64_t i = 0;
             engine::SceneManager::IsPending(name) || engine::SceneManager::activeSceneName() != name; ++i) {
            if (i >= kSceneLoadFrameLimit)
                return Error("scene " + name + ": the load did not take effect (the scene now is \"" +
                             engine::SceneManager::activeSceneName() + "\")");
            if (RunFrames(1) != Status::Ok) return Status::Error;
        }
        if (!engine::SceneManager::lastLoadErrors().empty())
            return Error("scene " + name + ": " + Joined(engine::SceneManager::lastLoadErrors(), "; "));
        settle = true;
    }
    // One more frame: the new scene has started and run its first Update.
    return settle ? RunFrames(1) : Status::Ok;
}

Status ScriptRunner::CmdWait(const ScriptLine& line) {
    double seconds = 0;
    if (line.args.size() != 1 || !NonNegativeNumber(line.args[0], seconds) || seconds > 1e7)
        return Error("expected `wait S` with a number of seconds");
    // Counted in fixed frames, like the engine's own waits, so paused game time cannot stall a script.
    auto frames = static_cast<uint64_t>(std::llround(seconds / engine::Time::kFixedStep));
    // A short positive wait must not round to nothing: with a step of 0.02, 0.005 seconds are a
    // quarter of a frame, which rounds to 0 and is raised to 1. `wait 0` runs no frame.
    if (frames == 0 && seconds > 0) frames = 1;
    return RunFrames(frames);
}

Status ScriptRunner::CmdFrames(const ScriptLine& line) {
    // The two branches differ in type, so the result is a temporary string; binding it to the
    // reference keeps it alive until the end of the function.
    const std::string& s = line.args.size() == 1 ? line.args[0].text : "";
    // At most nine digits, so the count stays below 1000000000 and stoull cannot throw.
    if (line.args.size() != 1 || line.args[0].quoted || s.empty() || s.size() > 9 ||
        s.find_first_not_of("0123456789") != std::string::npos)
        return Error("expected `frames N` with a whole number of frames");
    return RunFrames(std::stoull(s));
}

Status ScriptRunner::CmdTap(const ScriptLine& line) {
    if (line.args.size() != 1) return Error("expected `tap NAME`");
    const std::string& name = line.args[0].text;
    std::string missing;
    engine::GameObject* object = engine::ObjectPath::Find(name, missing);
    if (!object) return Error("tap " + name + ": " + missing);
    if (!object->activeInHierarchy()) return Error("tap " + name + ": the object is inactive");
    // By type name: the collider class lives with physics, which the runner does not otherwise need.
    engine::Component* collider = object->GetComponentByName("BoxCollider");
    if (!collider || !collider->enabled())
        return Error("tap " + name + ": the object has no enabled BoxCollider");
    // Queueing the object below names it directly, so a cover or an obstacle has to be ruled out
    // first, here and with TapBlocker.
    if (std::string cover = engine::ScriptHooks::ScreenCoveredBy(); !cover.empty())
        return Error("tap " + name + ": " + cover);
    engine::Vec2 point;
    if (std::string blocker = InputTarget::TapBlocker(*object, point); !blocker.empty())
        return Error("tap " + name + ": a finger cannot reach it: " + blocker);
    engine::Input::QueueObjectTap(object);
    // The queued tap is handled by this frame, so the next command already sees its effect.
    return RunFrames(1);
}

Status ScriptRunner::CmdClick(const ScriptLine& line) {
    if (line.args.size() != 1) return Error("expected `click NAME`");
    const std::string& name = line.args[0].text;
    std::vector<engine::Button*> candidates;
    // A path names one object, and each reason it cannot be clicked gets its own message. A plain
    // name may match several buttons, by their name or by the method they are bound to.
    if (engine::ObjectPath::IsPath(name)) {
        std::string missing;
        engine::GameObject* object = engine::ObjectPath::Find(name, missing);
        if (!object) return Error("click " + name + ": " + missing);
        auto* button = object->GetComponent<engine::Button>();
        if (!button) return Error("click " + name + ": \"" + object->Path() + "\" has no Button");
        if (!button->isActiveAndEnabled()) return Error("click " + name + ": the button is inactive");
        candidates.push_back(button);
    } else {
        candidates = InputTarget::Buttons(name);
    }
    if (candidates.empty())
        return Error(
            "click " + name + ": no active button named \"" + name + "\" or bound to a method " + name +
            (InputTarget::InactiveButtonNamed(name) ? " (a button of that name exists but is inactive)"
                                                    : ""));
    if (std::string cover = engine::ScriptHooks::ScreenCoveredBy(); !cover.empty())
        return Error("click " + name + ": " + cover);
    // Of buttons that share the name, the one a finger can press (the HUD's home button under a
    // screen that has its own); else the first one says why it cannot be pressed.
    engine::Vec2 point;
    for (engine::Button* button : candidates)
        if (button->interactable && InputTarget::ClickBlocker(*button, point).empty()) {
            // Delivered as the window delivers a touch, through the UI's hit test.
            engine::Input::QueueTap(point);
            return RunFrames(1);
        }
    // candidates is not empty here, as that case has returned above. The message describes the
    // first button even when a later one failed for another reason.
    engine::Button& first = *candidates.front();
    if (!first.interactable)
        return Error("click " + name + ": the button \"" + first.gameObject()->name +
                     "\" is not interactable");
    return Error("click " + name + ": a finger cannot press \"" + first.gameObject()->name +
                 "\": " + InputTarget::ClickBlocker(first, point));
}

Status ScriptRunner::CmdKey(const ScriptLine& line) {
    if (line.args.size() != 1 || line.args[0].text.empty()) return Error("expected `key K`");
    engine::Input::QueueKeyDown(line.args[0].text);
    // One frame, so that the key press is handled before the next command.
    return RunFrames(1);
}

Status ScriptRunner::CmdPrint(const ScriptLine& line) {
    if (line.args.size() != 1) return Error("expected `print PATH`");
    nlohmann::json value;
    std::string error;
    if (!PathReader::Read(line.args[0].text, value, error)) return Error(error);
    out_ << line.args[0].text << " = " << ValueText::Format(value) << "\n";
    return Status::Ok;
}

Status ScriptRunner::CmdDump(const ScriptLine& line) {
    if (!line.args.empty()) return Error("expected `dump` without arguments");
    out_ << ValueText::FormatIndented(StateDump::All()) << "\n";
    return Status::Ok;
}

Status ScriptRunner::CmdShot(const ScriptLine& line) {
    if (line.args.size() != 1 || line.args[0].text.empty()) return Error("expected `shot FILE`");
    if (onShot) onShot(Resolve(line.args[0].text));
    return Status::Ok;
}

Status ScriptRunner::CmdCall(const ScriptLine& line) {
    const char* usage = "expected `call Class.Method [ARG...]`";
    if (line.args.empty() || line.args[0].quoted) return Error(usage);
    const std::string& target = line.args[0].text;
    // The first dot separates the class from the method, so A.B.C means class A and method B.C. A
    // missing name on either side, as in .Run or Game., is a usage error.
    const size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return Error(usage);
    std::vector<nlohmann::json> args;
    std::string error;
    for (size_t i = 1; i < line.args.size(); ++i) {
        nlohmann::json value;
        // ParseValue accepts null, but a method argument may not be null, so it is refused
        // separately.
        if (!ScriptParser::ParseValue(line.args[i], value, error) || value.is_null())
            return Error("call " + target + ": argument " + std::to_string(i) +
                         " must be an integer, a float, true, false or a \"string\", got " +
                         line.args[i].raw);
        args.push_back(std::move(value));
    }
    nlohmann::json result;
    if (!engine::ScriptMethods::Call(target.substr(0, dot), target.substr(dot + 1), args, result, error))
        return Error("call " + target + ": " + error);
    // A null result prints nothing, so a method without a result leaves no line in the output.
    if (!result.is_null()) out_ << target << " = " << ValueText::Format(result) << "\n";
    return Status::Ok;
}

// Status::Failed is reserved for a comparison that was made and did not hold. A bad operator,
// value or path is a script error and ends the run with 2 instead of 1.
Status ScriptRunner::CmdExpect(const ScriptLine& line) {
    const char* usage = "expected `expect PATH OP VALUE` with OP one of == != < <= > >= ~= has";
    if (line.args.size() < 3) return Error(usage);
    const std::string& path = line.args[0].text;
    Expectation::Op op;
    if (line.args[1].quoted || !Expectation::ParseOp(line.args[1].text, op))
        return Error("unknown comparison " + line.args[1].raw + "; " + usage);
    const std::string valueText = RawArgs(line, 2);
    nlohmann::json expected;
    std::string error;
    // The raw text decides: [1,2] is one word but goes to the JSON branch, while the quoted "[1"
    // starts with a quote and stays a string.
    if (line.args.size() == 3 && !(line.args[2].raw.size() > 0 && line.args[2].raw[0] == '[')) {
        if (!ScriptParser::ParseValue(line.args[2], expected, error)) return Error(error);
    } else {
        // A list value, e.g. a position: [0, 0, 1.5].
        expected = nlohmann::json::parse(valueText, nullptr, false);
        if (valueText[0] != '[' || !expected.is_array())
            return Error("expected one value after " + line.args[1].raw);
    }
    // The value is checked against the operator before the path is read, so a pair that does not
    // fit is reported as a mistake in the script whatever the game's state is.
    if (!Expectation::CheckExpected(op, expected, error)) return Error(error);
    nlohmann::json actual;
    if (!PathReader::Read(path, actual, error)) return Error(error);
    if (Expectation::Holds(op, actual, expected, PathReader::MatchesSubstrings(path))) return Status::Ok;
    // Writes its own message instead of calling Error, which would return Status::Error. out_ is
    // flushed first for the same reason as there.
    out_.flush();
    err_ << label_ << ":" << lineNumber_ << ": expected " << path << " " << line.args[1].text << " "
         << valueText << ", actual " << ValueText::Format(actual) << std::endl;
    return Status::Failed;
}

}  // namespace lotbreak
