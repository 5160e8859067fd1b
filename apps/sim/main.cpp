/*
 * Runs either the bot or one scenario script and turns the outcome into the exit code. The bot
 * check comes before the parse, because the parser here would take the word `bot` for the script
 * name. Options must be applied before the runner starts, since Apply sets the content root, opens
 * the store and fills storeProtection.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "apps/sim/Bot.h"
#include "apps/sim/ScriptRunner.h"
#include "apps/sim/SimOptions.h"
#include "engine/ProcessState.h"
#include "lotbreak/Version.h"

int main(int argc, char** argv) {
    if (auto bot = lotbreak::SimOptions::BotArguments(argc, argv)) {
        std::vector<char*> args;
        // These pointers lead into the strings held by `bot`, which live until RunBot returns.
        for (auto& a : *bot) args.push_back(a.data());
        return RunBot(static_cast<int>(args.size()), args.data());
    }

    CLI::App app{"Runs a Lotbreak scenario script headless."};
    app.footer(
        "Exit codes: 0 every expect held, 1 an expect failed, 2 a script error.\n"
        "`lotbreak-sim [OPTIONS] bot --levels A-B` plays levels with the level-playing bot.");
    app.set_version_flag("--version", std::string("lotbreak-sim ") + lotbreak::kVersion);
    lotbreak::SimOptions options;
    options.AddTo(app);
    std::string script;
    app.add_option("script", script, "Scenario script, or - for standard input")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as exceptions, with code 0; every other parse
        // error becomes 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!options.Apply("lotbreak-sim")) return 2;

    lotbreak::ScriptRunner runner(std::cout, std::cerr);
    if (auto seed = options.seed()) runner.SetSeed(*seed);
    runner.ProtectStore(options.storeProtection);
    const int code = runner.RunFile(script);
    // Tear the world down while the engine's tables still exist (static destruction order is not).
    engine::ResetProcessState();
    return code;
}
