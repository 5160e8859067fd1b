#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/sim/Bot.h"
#include "apps/sim/ScriptRunner.h"
#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "bot") return RunBot(argc - 1, argv + 1);

    CLI::App app{"Runs a Lotbreak scenario script headless."};
    app.footer(
        "Exit codes: 0 every expect held, 1 an expect failed, 2 a script error.\n"
        "`lotbreak-sim bot --levels A-B` plays levels with the level-playing bot.");
    std::string content;
    std::string save = ":memory:";
    uint64_t seed = 0;
    bool showLog = false;
    std::string script;
    app.add_option("--content", content, "Content folder (scenes, prefabs, levels)");
    auto* seedOption = app.add_option("--seed", seed, "Random seed of the run");
    app.add_option("--save", save, "Settings store file, or :memory:")->capture_default_str();
    app.add_flag("--log", showLog, "Echo the developer log to standard error");
    app.add_option("script", script, "Scenario script, or - for standard input")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (!content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(content, ec)) {
            std::cerr << "lotbreak-sim: error: the content folder " << content << " does not exist"
                      << std::endl;
            return 2;
        }
        const auto absolute = std::filesystem::absolute(content, ec);
        engine::Content::SetRoot(ec ? content : absolute.lexically_normal().string());
    }
    if (showLog)
        engine::Log::SetSink([](const engine::LogLine& line) {
            std::cerr << "[" << engine::Log::LevelName(line.level) << "] " << line.text << "\n";
        });
    engine::SettingsStore::Open(save);

    lotbreak::ScriptRunner runner(std::cout, std::cerr);
    if (*seedOption) runner.SetSeed(seed);
    const int code = runner.RunFile(script);
    // Tear the world down while the engine's tables still exist (static destruction order is not).
    engine::ResetProcessState();
    return code;
}
