// lotbreak-levels: generates, checks and solves level templates.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Content.h"
#include "engine/ProcessState.h"
#include "engine/SettingsStore.h"
#include "levelkit/DifficultyModel.h"
#include "levelkit/GameLevelCheck.h"
#include "levelkit/LevelChecker.h"
#include "levelkit/LevelFile.h"
#include "levelkit/LevelGenerator.h"
#include "levelkit/LevelReview.h"
#include "levelkit/LevelSolver.h"
#include "lotbreak/Version.h"

namespace fs = std::filesystem;
using namespace lotbreak;

namespace {

// Reads and parses one template, printing its faults when it cannot be used.
std::optional<LevelTemplate> Load(const fs::path& file, std::vector<std::string>& errors) {
    // Faults are collected in errors and left to the caller to print. A level can come back
    // together with errors, so callers test both before relying on it.
    std::string text, error;
    nlohmann::json parsed;
    // The parse runs only when the read worked, so error holds the message of whichever step
    // failed first.
    if (!engine::Content::ReadText(file.string(), text, error) ||
        !engine::Content::ParseJson(text, file.string(), parsed, error)) {
        // The message starts with the file's name, which the caller prints already.
        errors.push_back(error.rfind(file.string(), 0) == 0 ? error.substr(file.string().size() + 1) : error);
        return std::nullopt;
    }
    // The templates keep their keys in file order; the parse above only vouches for the text.
    return ParseLevelTemplate(Json::parse(text), errors);
}

// One decimal place, so 12.34 becomes "12.3".
std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

int RunGenerate(std::uint64_t seed, int from, int to, const fs::path& out) {
    std::error_code ec;
    // With an error code passed in, a failure is reported here instead of thrown. A folder that
    // exists already is not an error.
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << out.string() << ": cannot create the folder: " << ec.message() << "\n";
        return 1;
    }
    LevelGenerator generator(seed);
    int failed = 0;
    for (int n = from; n <= to; ++n) {
        const auto g = generator.Generate(n);
        // An empty name is how the generator reports that it has no level for this number. The run
        // goes on with the next number and the failure shows up in the exit status at the end.
        if (g.level.name.empty()) {
            std::cerr << "level " << n << ": no attempt met its plan\n";
            ++failed;
            continue;
        }
        const fs::path file = out / LevelGenerator::FileName(n);
        std::ofstream f(file);
        f << FormatLevelJson(LevelTemplateToJson(g.level));
        // A stream that failed to open stays failed through the insertion, so this one test covers
        // both. Unlike a level without a plan, it ends the run at once.
        if (!f) {
            std::cerr << file.string() << ": cannot be written\n";
            return 1;
        }
        std::cout << file.filename().string() << ": " << g.level.vehicles.size() << " cars, " << g.rounds
                  << " rounds, " << g.blockedAtStart << " blocked at start, " << Fixed(g.wrongTaps)
                  << " wrong taps (aim " << Fixed(g.plan.targetWrongTaps) << ")"
                  << (g.plan.boss ? ", boss" : "") << (g.level.trafficSignals.empty() ? "" : ", signals")
                  << (g.level.pedestrians.empty() ? "" : ", walkers") << "\n";
    }
    return failed ? 1 : 0;
}

// The level number of a file named level_NNN.json, or 0.
int LevelNumberOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    if (stem.rfind("level_", 0) != 0) return 0;
    try {
        // stoi reads decimal digits up to the first other character, so level_012 gives 12 and
        // level_012_old does too. It throws when there is no number or it is too large, and the
        // handler turns that into 0.
        return std::stoi(stem.substr(6));
    } catch (...) {
        return 0;
    }
}

// Level files in level order (level_1000 after level_999), other names after them by name.
std::vector<fs::path> LevelFiles(const fs::path& where) {
    std::vector<fs::path> files;
    // A file named directly is taken whatever its extension; the .json filter applies to folders
    // only.
    if (fs::is_regular_file(where)) return {where};
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields no entries, so the callers see an empty
    // list and report it.
    for (const auto& e : fs::directory_iterator(where, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const int na = LevelNumberOf(a), nb = LevelNumberOf(b);
        // Numbered files come before the others, then the number decides, then the path. The path
        // also settles equal numbers such as level_1 and level_001, which keeps the order the same
        // from run to run.
        if ((na > 0) != (nb > 0)) return na > 0;
        return na != nb ? na < nb : a < b;
    });
    return files;
}

int RunCheck(const fs::path& where, bool modelOnly) {
    const auto files = LevelFiles(where);
    if (files.empty()) {
        std::cerr << where.string() << ": no level templates found\n";
        return 1;
    }
    std::string why;
    // Available is not asked at all with modelOnly; otherwise it fills why for the message below.
    const bool inGame = !modelOnly && GameLevelCheck::Available(why);
    if (!modelOnly && !inGame) std::cout << "not played in the game: " << why << "\n";
    if (inGame) engine::SettingsStore::Open(":memory:");
    LevelChecker checker;
    GameLevelCheck game;
    int faults = 0, badLevels = 0;
    bool signalsSeen = false, walkersSeen = false;  // files come in level order
    for (const auto& file : files) {
        std::vector<std::string> errors;
        const auto level = Load(file, errors);
        std::vector<LevelFault> found;
        // Reading faults join the same list with an empty object name, so they are printed and
        // counted like the checker's, only without an object prefix.
        for (const auto& e : errors) found.push_back({"", e});
        // A file with reading faults skips the model check, and its signals and walkers do not
        // count as seen.
        if (level && errors.empty()) {
            LevelRole role;
            // If level 21 is the first with signals, it gets firstSignals and sets signalsSeen
            // below, so level 22 does not get it. The role must be worked out before the flags
            // change.
            role.firstSignals = !signalsSeen && !level->trafficSignals.empty();
            role.firstWalkers = !walkersSeen && !level->pedestrians.empty();
            // One file alone: its place comes from the levels before it in its folder.
            if (files.size() == 1 && fs::is_regular_file(where))
                role = LevelFile::RoleOf(file.string(), *level);
            signalsSeen = signalsSeen || role.firstSignals;
            walkersSeen = walkersSeen || role.firstWalkers;
            found = checker.Check(*level, role);
        }
        // The game's own run of a level the model already faults would only repeat the faults.
        if (level && found.empty() && inGame) found = game.Check(file.string(), *level);
        for (const auto& f : found)
            std::cout << file.filename().string() << ": " << (f.object.empty() ? "" : f.object + ": ")
                      << f.reason << "\n";
        faults += static_cast<int>(found.size());
        // The comparison adds 0 or 1: a level with three faults adds 3 to faults but 1 to
        // badLevels.
        badLevels += !found.empty();
    }
    if (inGame) engine::ResetProcessState();  // no live objects left for the exit
    std::cout << "checked " << files.size() << " levels: " << faults << " faults in " << badLevels
              << " levels\n";
    // The count is reduced to 0 or 1 because a POSIX exit status keeps only eight bits, where 256
    // faults would read as success.
    return faults ? 1 : 0;
}

// Running sums for one band; PrintBand does the dividing. wrongMin starts very high so that the
// first level measured replaces it, and assigning {} brings these starting values back.
struct BandRow {
    int levels = 0, cars = 0, rounds = 0, signals = 0, walkers = 0, singles = 0, far = 0;
    double wrong = 0, wrongMin = 1e9, wrongMax = 0, randomWins = 0, bossWrong = 0;
    int bosses = 0;
};

void PrintBand(int from, const BandRow& b) {
    // Covers the call made before the first band has begun, and keeps the averages from dividing
    // by zero.
    if (!b.levels) return;
    // A double, so the integer sums divide with a fraction: 125 cars in 10 levels print as 12.5.
    const double n = b.levels;
    // Most columns are averages per level, but signals and walkers are totals for the band. The
    // boss column averages over boss levels alone and prints 0 when there are none. The label
    // spans ten numbers even if fewer levels were measured.
    std::printf("%4d-%-4d %5.1f %6.1f %6.2f %5.1f-%-5.1f %6.2f %7.0f%% %6.1f %6.1f %4d %4d\n", from, from + 9,
                b.cars / n, b.rounds / n, b.wrong / n, b.wrongMin, b.wrongMax,
                b.bosses ? b.bossWrong / b.bosses : 0.0, 100 * b.randomWins / n, b.singles / n, b.far / n,
                b.signals, b.walkers);
}

// The difficulty curve by bands of ten levels.
int RunReport(const fs::path& where, int trials) {
    const auto files = LevelFiles(where);
    if (files.empty()) {
        std::cerr << where.string() << ": no level templates found\n";
        return 1;
    }
    DifficultyModel::Settings settings;
    settings.trials = trials;
    const DifficultyModel model(settings);
    std::printf("levels    cars rounds  wrong  min-max     boss  random   single  far  sig walk\n");
    BandRow band;
    int bandStart = 0, bad = 0;
    for (const auto& file : files) {
        const int n = LevelNumberOf(file);
        std::vector<std::string> errors;
        const auto level = Load(file, errors);
        // Without a positive number a file belongs to no band. It is skipped and makes the exit
        // status 1, while the others are still measured.
        if (!level || !errors.empty() || n <= 0) {
            std::cerr << file.string() << ": cannot be measured\n";
            ++bad;
            continue;
        }
        // Integer division finds the band's first level: 10 gives 9 / 10 * 10 + 1 = 1, and 11
        // gives 11.
        const int start = (n - 1) / 10 * 10 + 1;
        // A band is printed when the next one begins, which relies on the files being in level
        // order; otherwise one band would appear in several rows. bandStart is 0 at first, which
        // no level's start equals.
        if (start != bandStart) {
            PrintBand(bandStart, band);
            band = {};
            bandStart = start;
        }
        const Difficulty d = model.Measure(*level);
        band.levels++;
        band.cars += static_cast<int>(level->vehicles.size());
        band.rounds += d.rounds;
        band.wrong += d.wrongTaps;
        band.wrongMin = std::min(band.wrongMin, d.wrongTaps);
        band.wrongMax = std::max(band.wrongMax, d.wrongTaps);
        band.randomWins += d.randomWins;
        band.singles += d.singleFreeMoments;
        band.far += d.farBlocked;
        band.signals += static_cast<int>(level->trafficSignals.size());
        band.walkers += static_cast<int>(level->pedestrians.size());
        // Whether a level counts as a boss comes from its number through the generator's plan,
        // since the template has no such field.
        if (LevelGenerator::PlanFor(n).boss) {
            band.bosses++;
            band.bossWrong += d.wrongTaps;
        }
    }
    // The loop prints a band only when another follows, so the last one is printed here.
    PrintBand(bandStart, band);
    std::printf(
        "wrong: expected crashes of a player who looks two cells past each car (min-max in the band,\n"
        "boss: the band's boss levels); random: random tappers who win within the moves; single:\n"
        "rounds with one free car; far: cars blocked at the start from beyond the look\n");
    return bad ? 1 : 0;
}

int RunSolve(const fs::path& file) {
    std::vector<std::string> errors;
    const auto level = Load(file, errors);
    if (!level || !errors.empty()) {
        for (const auto& e : errors) std::cerr << file.string() << ": " << e << "\n";
        return 1;
    }
    const auto s = LevelSolver::Solve(*level);
    // The order holds indices into vehicles. It is printed before the test below, so an unsolved
    // level still shows any taps found on standard output, with the stuck cars on standard error.
    for (int c : s.order) std::cout << level->vehicles[c].name << "\n";
    if (!s.solved) {
        std::cerr << file.string() << ": cannot be won; stuck:";
        for (int c : s.stuck) std::cerr << " " << level->vehicles[c].name;
        std::cerr << "\n";
        return 1;
    }
    return 0;
}

// The figures the editor's live panel shows, one a line, then the checker's faults.
int RunReview(const fs::path& file) {
    std::vector<std::string> errors;
    const auto level = LevelFile::Read(file.string(), errors);
    // Errors are printed only when no level came back at all; a level that did is reviewed.
    if (!level) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    // The role depends on the file's place in its folder, so the same template can be judged
    // differently elsewhere.
    const auto figures = LevelReview().Review(*level, LevelFile::RoleOf(file.string(), *level));
    for (const auto& line : LevelReview::Describe(figures)) std::cout << line << "\n";
    // Success needs both a solvable level and an empty fault list, so scripts can use the exit
    // status alone.
    return figures.solvable && figures.faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Generates, checks and solves Lotbreak level templates"};
    // Exactly one subcommand must be given, which lets the last return in main stand for solve
    // without testing it.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("lotbreak-levels ") + kVersion);

    auto* gen = app.add_subcommand("generate", "write level templates level_NNN.json");
    // The options keep references to these variables, and parsing writes into them. They must
    // outlive the parse, and one whose option is not given keeps the value set here.
    std::uint64_t seed = 1;
    int from = 1, to = 100;
    std::string out = "content/levels";
    gen->add_option("--seed", seed, "generator seed")->required();
    gen->add_option("--from", from, "first level number")->check(CLI::Range(1, 9999));
    gen->add_option("--to", to, "last level number")->check(CLI::Range(1, 9999));
    gen->add_option("--out", out, "output folder");

    auto* check = app.add_subcommand("check", "check every level template in a folder (or one file)");
    std::string dir, content;
    bool modelOnly = false;
    check->add_option("DIR", dir, "folder of level templates")->required();
    check->add_option("--content", content, "content folder whose level scene plays the levels");
    check->add_flag("--model-only", modelOnly, "check against the level model only, without the game");

    auto* solve = app.add_subcommand("solve", "print an order of taps that wins");
    std::string file;
    solve->add_option("FILE", file, "level template")->required();

    auto* report = app.add_subcommand("report", "print the difficulty curve by bands of ten levels");
    std::string reportDir;
    int trials = 200;
    report->add_option("DIR", reportDir, "folder of level templates")->required();
    report->add_option("--trials", trials, "games each player model plays per level")
        ->check(CLI::Range(1, 100000));

    auto* review = app.add_subcommand("review", "print what the editor's panel shows of one level");
    std::string reviewFile;
    review->add_option("FILE", reviewFile, "level template")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print and succeed; every usage error is exit 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // A subcommand tests as true when it was the one given on the command line.
    if (*review) return RunReview(reviewFile);
    if (*report) return RunReport(reportDir, trials);
    if (*gen) {
        // The range checks look at each number alone, so their order is tested here. It counts as
        // a usage error and returns 2, like the parser's own.
        if (from > to) {
            std::cerr << "--from must not exceed --to\n";
            return 2;
        }
        return RunGenerate(seed, from, to, out);
    }
    if (*check) {
        // The root has to be set before RunCheck, which asks whether the game can run and then
        // plays levels in it. A relative folder is resolved against the current directory, and
        // dots are removed from the path as text, without following symbolic links.
        if (!content.empty()) engine::Content::SetRoot(fs::absolute(content).lexically_normal().string());
        return RunCheck(dir, modelOnly);
    }
    return RunSolve(file);
}
