/*
 * Defines the command-line options that CLI11 fills in and then puts their values into effect.
 * AddTo has to run before the parse and Apply after it, on an object that outlives the parse,
 * because CLI11 writes straight into its fields. BotArguments stands apart: it looks at the raw
 * argv before any parsing and needs no instance.
 */
#include "apps/sim/SimOptions.h"

#include <filesystem>
#include <iostream>

#include "apps/sim/SaveGuard.h"
#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace lotbreak {
namespace {
// Options that take the next word as their value (unless written as --opt=value).
bool TakesValue(const std::string& word) {
    // --levels is not registered by AddTo, yet it may stand before `bot`, and its value must not
    // pass for the first plain word.
    return word == "--content" || word == "--save" || word == "--seed" || word == "--levels";
}
}  // namespace

void SimOptions::AddTo(CLI::App& app) {
    app.add_option("--content", content, "Content folder (scenes, prefabs, levels)");
    app.add_option("--save", save, "Settings store file, or :memory:")->capture_default_str();
    seedOption_ = app.add_option("--seed", seed_, "Random seed of the run");
    app.add_flag("--log", showLog, "Echo the developer log to standard error");
}

bool SimOptions::Apply(const std::string& program) {
    if (!content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(content, ec)) {
            std::cerr << program << ": error: the content folder " << content << " does not exist"
                      << std::endl;
            return false;
        }
        const auto absolute = std::filesystem::absolute(content, ec);
        // When the absolute path cannot be formed, the folder is used as it was typed.
        engine::Content::SetRoot(ec ? content : absolute.lexically_normal().string());
    }
    if (showLog)
        engine::Log::SetSink([](const engine::LogLine& line) {
            std::cerr << "[" << engine::Log::LevelName(line.level) << "] " << line.text << "\n";
        });
    storeProtection = SaveGuard::Open(save);
    return true;
}

std::optional<uint64_t> SimOptions::seed() const {
    // The count tells an explicit --seed 0 from no seed at all, since seed_ is 0 in both cases.
    if (seedOption_ && seedOption_->count() > 0) return seed_;
    return std::nullopt;
}

std::optional<std::vector<std::string>> SimOptions::BotArguments(int argc, char** argv) {
    std::vector<std::string> before;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "bot") {
            std::vector<std::string> out{"bot"};
            out.insert(out.end(), before.begin(), before.end());
            for (int j = i + 1; j < argc; ++j) out.emplace_back(argv[j]);
            return out;
        }
        // A plain word ahead of `bot` is the script, and a lone - is standard input, so either one
        // ends the search.
        if (word.empty() || word[0] != '-' || word == "-") return std::nullopt;
        before.push_back(word);
        // The value is skipped along with its option: `--seed 7 bot --levels 1-3` gives `bot
        // --seed 7 --levels 1-3`, whereas an unskipped 7 would be taken for a script.
        if (TakesValue(word) && i + 1 < argc) before.emplace_back(argv[++i]);
    }
    return std::nullopt;
}

}  // namespace lotbreak
