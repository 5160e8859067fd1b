#include "apps/sim/Bot.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/sim/ScriptRunner.h"
#include "apps/sim/SimOptions.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/board/GameManager.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"
#include "levelkit/LevelPlayer.h"

namespace {

constexpr int kBossOfferFrames = 60 * 10;

bool OpenBoard(lotbreak::ScriptRunner& runner, std::ostringstream& runnerErrors, int n, std::string& error);

// "A-B" or "N".
bool ParseRange(const std::string& text, int& from, int& to) {
    std::istringstream in(text);
    char dash = 0;
    if (!(in >> from)) return false;
    to = from;
    if (in >> dash && (dash != '-' || !(in >> to))) return false;
    return from >= 1 && to >= from && to <= 9999 && in.eof();
}

bool LoadLevelScene(int n) {
    lotbreak::UserData::currentLevelIndex = n - 1;
    engine::SceneManager::LoadScene("Game");
    for (int f = 0; f < 10 && engine::SceneManager::IsPending("Game"); ++f) engine::Engine::Step();
    engine::Engine::Step();
    return lotbreak::GameManager::Instance.get() != nullptr;
}

// Level n, up to the moment its board takes taps: the first level after a fresh start of the app,
// the next ones by loading the level scene again, as the game does from level to level.
bool StartLevel(lotbreak::ScriptRunner& runner, std::ostringstream& runnerErrors, int n, bool first,
                std::string& error) {
    if (first) {
        std::ostringstream script;
        script << "reset\npref currentLevelIndex = " << n - 1 << "\n";
        if (runner.RunText(script.str(), "bot", ".") != 0) {
            error = "the app could not be reset";
            return false;
        }
        // Start-up loads the record from the store; without a start-up scene the record is set here.
        lotbreak::UserData::currentLevelIndex = n - 1;
        if (runner.RunText("scene Game\n", "bot", ".") != 0) {
            // Start-up went on to a scene the content lacks; the level scene is loaded directly.
            std::cerr << "bot: start-up: " << runnerErrors.str();
            runnerErrors.str("");
            first = false;
        }
    }
    if (!first && !LoadLevelScene(n)) {
        error = "the level scene did not start";
        return false;
    }
    return OpenBoard(runner, runnerErrors, n, error);
}

// Takes the boss offer, closes an info screen, and waits until the board takes taps.
bool OpenBoard(lotbreak::ScriptRunner& runner, std::ostringstream& runnerErrors, int n, std::string& error) {
    if (lotbreak::LevelSequenceManager::IsInBossSequence(n) && !lotbreak::Vehicle::canTakeInput) {
        if (engine::World::FindByName("OnClick_BossLevelPlay", false) ||
            engine::World::FindByName("bossLevelScreen", false)) {
            if (runner.RunText("click OnClick_BossLevelPlay\n", "bot", ".") != 0) {
                error = "the boss offer could not be taken: " + runnerErrors.str();
                runnerErrors.str("");
                return false;
            }
        } else {
            // A level scene without the boss offer cannot lift its block; the bot lifts it to play the board.
            std::cerr << "bot: level " << n
                      << ": the level scene has no boss offer; the board is opened directly\n";
            lotbreak::Vehicle::canTakeInput = true;
        }
    }
    // The level that first brings signals or pedestrians explains them first; the bot reads on.
    if (engine::World::FindByName("OnClickCloseScreen", false) &&
        runner.RunText("click OnClickCloseScreen\n", "bot", ".") != 0) {
        error = "the info screen could not be closed: " + runnerErrors.str();
        runnerErrors.str("");
        return false;
    }
    for (int f = 0; f < kBossOfferFrames && !lotbreak::Vehicle::canTakeInput; ++f) engine::Engine::Step();
    if (!lotbreak::Vehicle::canTakeInput) {
        error = "the board never took taps";
        return false;
    }
    return true;
}

}  // namespace

int RunBot(int argc, char** argv) {
    CLI::App app{"Plays levels with the real game and prints one JSON line per level."};
    std::string levels = "1-100";
    app.add_option("--levels", levels, "Level numbers, A-B or N")->capture_default_str();
    lotbreak::SimOptions options;
    options.AddTo(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    int from = 0, to = 0;
    if (!ParseRange(levels, from, to)) {
        std::cerr << "bot: --levels expects A-B or N with 1 <= A <= B <= 9999, got " << levels << std::endl;
        return 2;
    }
    if (!options.Apply("bot")) return 2;
    std::ostringstream quiet, runnerErrors;
    lotbreak::ScriptRunner runner(quiet, runnerErrors);
    if (auto seed = options.seed()) runner.SetSeed(*seed);

    const auto started = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    int lost = 0;
    for (int n = from; n <= to; ++n) {
        nlohmann::ordered_json line;
        line["level"] = n;
        std::string error;
        const uint64_t framesBefore = n == from ? 0 : engine::Time::frameCount;
        if (!StartLevel(runner, runnerErrors, n, n == from, error)) {
            line["cars"] = 0;
            line["movesLeft"] = 0;
            line["frames"] = 0;
            line["result"] = error;
            ++lost;
        } else {
            const auto play = lotbreak::LevelPlayer().Play();
            line["cars"] = play.cars;
            line["movesLeft"] = play.movesLeft;
            line["frames"] = play.frames;
            line["result"] = play.result;
            lost += play.result != "won";
        }
        frames += engine::Time::frameCount - framesBefore;  // start-up included
        std::cout << line.dump() << std::endl;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double game = frames * engine::Time::kFixedStep;
    std::cerr << "bot: " << (to - from + 1 - lost) << " of " << (to - from + 1) << " levels won; " << frames
              << " frames (" << game << " s of game) in " << wall << " s, " << (wall > 0 ? game / wall : 0)
              << " x real time" << std::endl;
    // Leave no live objects for the exit's static teardown.
    engine::ResetProcessState();
    return lost ? 1 : 0;
}
