/*
 * Turns the program's arguments into an Options value through CLI11, and builds the help text from
 * the same description, so the two stay in step. Describe binds most options straight to Options
 * fields; those that need converting, or a test of whether they were given, land in a Words object
 * first, and Parse moves them over once CLI11 has accepted the line. A help or version request
 * counts as success and leaves its text in printAndExit, while a bad line gives false and a
 * message.
 */
#include "apps/desktop/Options.h"

#include <CLI/CLI.hpp>

#include "lotbreak/Version.h"

namespace lotbreak {
namespace {
std::string Version() {
    return std::string("lotbreak ") + kVersion;
}

// Splits at the first 'x', so "800x600" gives 800 and 600. The counts a and b must cover each side
// completely: "800x600px" fails because stoi stops after 3 of 5 characters. An empty or
// overflowing number makes stoi throw, which becomes false. On failure w and h may already hold
// new values, so the caller passes locals.
bool ReadSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(text.substr(0, x), &a);
        h = std::stoi(text.substr(x + 1), &b);
        return a == x && b == text.size() - x - 1 && w >= 120 && w <= 8192 && h >= 120 && h <= 8192;
    } catch (const std::exception&) {
        return false;
    }
}

// The command line's description; `o` receives what it reads.
struct Words {
    std::string size, ads, logLevel;
    bool verbose = false;
    uint64_t seed = 0;
    CLI::Option* seedOption = nullptr;
    CLI::Option* editOption = nullptr;
};

// CLI11 keeps references to the bound fields, so `o` and `w` must stay alive and in place until
// the parse is over.
void Describe(CLI::App& app, Options& o, Words& w) {
    app.set_version_flag("--version", Version());
    app.add_option("--save", o.save, "settings store (default: $XDG_DATA_HOME/lotbreak/prefs.sqlite)")
        ->type_name("FILE");
    app.add_option("--content", o.content, "content folder (default: the one installed with the game)")
        ->type_name("DIR");
    // Read into a plain number because 0 is a valid seed; the option's count, not the value, tells
    // Parse whether one was given.
    w.seedOption = app.add_option("--seed", w.seed, "random seed (logged when chosen at start)")
                       ->check(CLI::NonNegativeNumber)
                       ->type_name("N");
    app.add_option("--remote", o.remote, "remote configuration the stand-in serves")->type_name("FILE");
    app.add_flag("--offline", o.offline, "no network: loads and fetches fail");
    app.add_option("--ads", w.ads, "whether ad requests are filled")
        ->check(CLI::IsMember({"fill", "nofill"}))
        ->type_name("fill|nofill");
    app.add_flag("--dev", o.dev, "development keys (T completes, R rewinds, N daily reward)");
    app.add_flag("--fullscreen", o.fullscreen, "start full screen (F11 or Alt+Enter toggles)");
    app.add_option("--size", w.size, "window size WIDTHxHEIGHT (default: fits the screen)")->type_name("WxH");
    app.add_option("--log-level", w.logLevel, "lines printed: debug, info, warn (default) or error")
        ->check(CLI::IsMember({"debug", "info", "warn", "warning", "error"}))
        ->type_name("LEVEL");
    app.add_flag("-v,--verbose", w.verbose, "print the whole developer log (--log-level debug)");
    auto* script =
        app.add_option("--script", o.script, "drive the window with a scenario script; exits with its code")
            ->type_name("FILE");
    auto* shot =
        app.add_option("--screenshot", o.screenshot, "with --frames N: render N frames, write a PNG, exit")
            ->type_name("FILE");
    auto* frames = app.add_option("--frames", o.frames, "frames rendered before the screenshot")
                       ->check(CLI::Range(1, 1000000))
                       ->type_name("N");
    // The file name is optional: a bare --edit leaves editFile empty, which is why Parse looks at
    // the count and not at the string.
    w.editOption = app.add_option("--edit", o.editFile, "the level editor, on a level file or a blank lot")
                       ->expected(0, 1)
                       ->type_name("[FILE]");
    app.add_flag("--force", o.force, "let the editor overwrite a shipped level");
    w.editOption->excludes(script);
    // The pair of needs() calls makes either option on its own a usage error.
    shot->needs(frames);
    frames->needs(shot);
    script->excludes(shot);
    app.footer(
        "Keys: Escape closes or goes back, Enter/Space presses the highlighted or main button, arrows\n"
        "and Tab move the highlight, F11 or Alt+Enter full screen, F12 a screenshot to the pictures\n"
        "folder, Ctrl+Q quits. A gamepad moves the highlight (A presses, B goes back).\n"
        "Exit codes: 0 done, 2 a usage error; with --script, the script's code.");
}
}  // namespace

std::string Options::Usage() {
    CLI::App app{"Lotbreak, a car-parking escape puzzle.", "lotbreak"};
    // Nothing is parsed here; these two only give Describe something to bind to.
    Options o;
    Words w;
    Describe(app, o, w);
    return app.help();
}

bool Options::Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    CLI::App app{"Lotbreak, a car-parking escape puzzle.", "lotbreak"};
    Words w;
    Describe(app, o, w);
    // CLI11 takes the words last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        o.printAndExit = app.help();
        return true;
    } catch (const CLI::CallForVersion&) {
        o.printAndExit = Version() + "\n";
        return true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    if (w.seedOption->count() > 0) o.seed = w.seed;
    o.edit = w.editOption->count() > 0;
    if (!w.ads.empty()) o.adsFill = w.ads == "fill";
    if (!w.logLevel.empty()) engine::Log::ParseLevel(w.logLevel, o.logLevel);
    // Comes after --log-level, so -v wins when both are given.
    if (w.verbose) o.logLevel = engine::LogLevel::Debug;
    if (!w.size.empty()) {
        int width = 0, height = 0;
        if (!ReadSize(w.size, width, height)) {
            error = "--size wants WIDTHxHEIGHT (120 to 8192 each), not " + w.size;
            return false;
        }
        // Set together and only after both numbers passed, so width and height are either both
        // present or both absent.
        o.width = width;
        o.height = height;
    }
    return true;
}

}  // namespace lotbreak
