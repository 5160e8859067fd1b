#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lotbreak {

// The options the runner and the bot share (--content, --save, --seed, --log), given before or
// after the `bot` word alike.
class SimOptions {
  public:
    std::string content;
    std::string save = ":memory:";
    bool showLog = false;

    void AddTo(CLI::App& app);
    // Sets the content root, the log echo and opens the store; false (with a message on standard
    // error) when the content folder does not exist.
    bool Apply(const std::string& program);
    // After Apply: why a script's `reset` must not empty the store ("" when it may).
    std::string storeProtection;

    // Moves the word `bot`, when it is the first word that is no option or option value, to the
    // front: argv[0] becomes "bot" and the options that came before it follow. Null when the run is
    // no bot run.
    static std::optional<std::vector<std::string>> BotArguments(int argc, char** argv);
    // The seed given with --seed, if any (after the parse).
    std::optional<uint64_t> seed() const;

  private:
    uint64_t seed_ = 0;
    CLI::Option* seedOption_ = nullptr;
};

}  // namespace lotbreak
