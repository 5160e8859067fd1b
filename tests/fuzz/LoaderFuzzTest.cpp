// Mutated content, remote values, app settings and scripts through the real loaders: none may crash,
// hang or throw. The case count is LOTBREAK_FUZZ_CASES per target (default below; scripts/soak runs
// far more), the seed LOTBREAK_FUZZ_SEED; a slow case is reported with its input kept beside the build.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include "GameTestWorld.h"
#include "Mutator.h"
#include "apps/sim/ScriptParser.h"
#include "engine/Content.h"
#include "engine/SceneBuilder.h"
#include "game/board/LevelTemplateLoader.h"
#include "levelkit/LevelTemplate.h"
#include "sdk/AppSettings.h"

namespace fs = std::filesystem;

namespace {

// A case over 2 s is recorded as a failure and the run goes on, while one that reaches 60 s ends
// the whole process through HangWatch. The gap lets a merely slow case finish and report its own
// time.
constexpr double kSlowCaseSeconds = 2.0;
constexpr double kHungCaseSeconds = 60.0;

// A case that never returns cannot report itself: this watcher writes its input beside the build and
// ends the run, naming the file.
class HangWatch {
  public:
    HangWatch() : thread_([this] { Watch(); }) {}
    ~HangWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // The lock is given up before the join: Watch needs the mutex to come back from its wait,
        // so joining while holding it would never end.
        thread_.join();
    }
    // Copies the case under the lock, so the watcher can still write the input out while the test
    // thread is stuck in a loader. Fuzz pairs it with End, one case at a time.
    void Begin(const std::string& target, int index, const std::string& input) {
        std::lock_guard<std::mutex> lock(mutex_);
        target_ = target;
        index_ = index;
        input_ = input;
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void End() {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            // Waiting releases the mutex, which lets Begin and End in. The wake every 200 ms means
            // a hang is noticed about 0.2 s past the limit at worst, and an early wake does no
            // harm because the flags and the clock are read again.
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (!running_) continue;
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            if (took < kHungCaseSeconds) continue;
            const fs::path kept =
                fs::path(LOTBREAK_BIN_DIR) / ("fuzz-hung-" + target_ + "-" + std::to_string(index_));
            // The unnamed stream closes at the end of this statement, so the input is written out
            // before abort, which runs no destructors.
            std::ofstream(kept, std::ios::binary) << input_;
            std::cerr << "fuzz " << target_ << ": case " << index_ << " hung for " << took
                      << " s; input kept as " << kept.string() << std::endl;
            std::abort();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string target_, input_;
    int index_ = 0;
    std::chrono::steady_clock::time_point started_;
    bool running_ = false, stop_ = false;
    // Must stay the last member: members are built in the order they are declared, and the thread
    // uses the mutex, the condition and the flags as soon as it starts.
    std::thread thread_;
};

// The environment value replaces the fallback of every target alike. Text that is not a number
// reads as 0 and is raised to 1, so a target runs at least one case.
int CasesPerTarget(int fallback) {
    const char* env = std::getenv("LOTBREAK_FUZZ_CASES");
    return env ? std::max(1, std::atoi(env)) : fallback;
}

uint64_t BaseSeed() {
    const char* env = std::getenv("LOTBREAK_FUZZ_SEED");
    return env ? std::strtoull(env, nullptr, 10) : 20261224;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Corpus(const fs::path& folder, const std::string& extension, size_t limit = 1000) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == extension) files.push_back(e.path());
    // Directory order is unspecified and Fuzz picks texts by index, so without the sort the same
    // seed could give other cases on another machine. The limit is applied after it and keeps the
    // first names.
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (size_t i = 0; i < files.size() && i < limit; ++i) texts.push_back(ReadAll(files[i]));
    return texts;
}

class LoaderFuzz : public GameTestWorld {
  protected:
    // Writes the input beside the build and returns its path for the failure message; case 12 of
    // the level target that was slow becomes fuzz-slow-level-12.
    static std::string Keep(const std::string& what, const std::string& target, int index,
                            const std::string& input) {
        const fs::path kept =
            fs::path(LOTBREAK_BIN_DIR) / ("fuzz-" + what + "-" + target + "-" + std::to_string(index));
        std::ofstream(kept, std::ios::binary) << input;
        return kept.string();
    }
    // Runs `cases` mutations of the corpus through `run`, each from a fresh process state.
    void Fuzz(const std::string& target, const std::vector<std::string>& corpus, int cases,
              const std::function<void(const std::string&)>& run) {
        // Pick returns 0 for an empty corpus, which would index past its end below.
        ASSERT_FALSE(corpus.empty());
        // Mixing in the target's name gives each target its own stream. The messages print the
        // base seed, the value to set for a rerun; case i depends on the draws of all cases before
        // it, so the rerun must start from case 0 too.
        const uint64_t seed = BaseSeed() ^ std::hash<std::string>{}(target);
        Mutator mutator(seed);
        HangWatch watch;
        int slow = 0;
        for (int i = 0; i < cases; ++i) {
            const std::string& a = corpus[mutator.Pick(corpus.size())];
            const std::string& b = corpus[mutator.Pick(corpus.size())];
            // Half the cases keep the JSON well-formed, to reach the checks behind the parser.
            const std::string input = mutator.Pick(2) ? mutator.MutateValues(a) : mutator.Mutate(a, b);
            engine::ResetProcessState();
            // Set back for each case, because some targets point the root at their own folder
            // while they run. Both resets come before the clock starts and do not count as the
            // case's time.
            engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
            const auto start = std::chrono::steady_clock::now();
            watch.Begin(target, i, input);
            try {
                run(input);
            } catch (const std::exception& e) {
                // A loader must turn every fault into its message: an escaping exception ends the window.
                ADD_FAILURE() << target << ": case " << i << " of seed " << BaseSeed()
                              << " threw: " << e.what() << " (input kept as "
                              << Keep("threw", target, i, input) << ")";
            }
            watch.End();
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (took > kSlowCaseSeconds) {
                ++slow;
                ADD_FAILURE() << target << ": case " << i << " of seed " << BaseSeed() << " took " << took
                              << " s (input kept as " << Keep("slow", target, i, input) << ")";
            }
        }
        std::cout << "fuzz " << target << ": " << cases << " cases, " << slow << " slow" << std::endl;
    }

    // A content folder of the game's, with `file` (relative) replaced by `text`.
    fs::path ContentWith(const std::string& file, const std::string& text) {
        // Built on the first call and reused by later ones, which swap a single file. Top-level
        // files are copied and the three large folders are filled with links, so a case does not
        // pay for a full copy; other subfolders stay empty.
        const fs::path root = dir_ / "content";
        if (!fs::exists(root)) {
            fs::create_directories(root);
            for (const auto& e : fs::directory_iterator(LOTBREAK_DEFAULT_CONTENT)) {
                if (e.is_directory())
                    fs::create_directories(root / e.path().filename());
                else
                    fs::copy_file(e.path(), root / e.path().filename());
            }
            for (const char* folder : {"scenes", "prefabs", "levels"})
                for (const auto& e : fs::directory_iterator(fs::path(LOTBREAK_DEFAULT_CONTENT) / folder))
                    fs::create_symlink(e.path(), root / folder / e.path().filename());
        }
        const fs::path target = root / file;
        // The old entry must go first: it may be a link into the game's own content, and opening
        // it for writing would follow the link and overwrite the real file.
        fs::remove(target);
        std::ofstream(target, std::ios::binary) << text;
        return root;
    }
};

// Takes a level through the whole chain of parser, level tools, template expansion and scene
// building. A refusal at the parser or the expansion ends the case as a pass, since only a crash,
// a hang or an exception counts.
TEST_F(LoaderFuzz, Levels) {
    const auto corpus = Corpus(fs::path(LOTBREAK_DEFAULT_CONTENT) / "levels", ".json", 40);
    Fuzz("level", corpus, CasesPerTarget(2000), [](const std::string& text) {
        engine::Json doc;
        std::string error;
        if (!engine::Content::ParseJson(text, "fuzz.json", doc, error)) return;
        // The level tools read the same files.
        std::vector<std::string> toolErrors;
        // Text that ParseJson accepted must parse here as well; an exception would reach Fuzz and
        // be recorded as a failure.
        lotbreak::ParseLevelTemplate(lotbreak::Json::parse(text), toolErrors);
        engine::Json expanded;
        std::vector<std::string> errors;
        if (!lotbreak::LevelTemplateLoader::Expand(doc, 7, "fuzz.json", expanded, errors)) return;
        engine::SceneBuilder::BuildOne(expanded, nullptr, "fuzz.json", "");
        // A few frames run what was built, so faults that show only after the build are caught
        // too.
        engine::Engine::RunFrames(3);
    });
}

TEST_F(LoaderFuzz, ScenesAndPrefabs) {
    auto corpus = Corpus(fs::path(LOTBREAK_DEFAULT_CONTENT) / "scenes", ".json");
    Fuzz("scene", corpus, CasesPerTarget(2000), [&](const std::string& text) {
        engine::Content::SetRoot(ContentWith("scenes/Fuzz.json", text).string());
        engine::SceneManager::LoadScene("Fuzz");
        engine::Engine::RunFrames(3);
    });
    corpus = Corpus(fs::path(LOTBREAK_DEFAULT_CONTENT) / "prefabs", ".json");
    Fuzz("prefab", corpus, CasesPerTarget(2000), [&](const std::string& text) {
        const fs::path root = ContentWith("prefabs/Fuzz.json", text);
        // The prefab is reached through a minimal scene whose one object refers to it, so the
        // mutated text passes through the reference as in play.
        ContentWith("scenes/FuzzUser.json", R"({"name": "FuzzUser", "objects": [{"prefab": "Fuzz"}]})");
        engine::Content::SetRoot(root.string());
        // Each case writes a new text under the same prefab name, so anything the builder kept
        // from the case before must go before the load.
        engine::SceneBuilder::ClearCache();
        engine::SceneManager::LoadScene("FuzzUser");
        engine::Engine::RunFrames(3);
    });
}

// Each corpus here is a single file, so a splice inserts a piece of that same text into itself.
TEST_F(LoaderFuzz, RemoteValuesAndAppSettings) {
    const std::vector<std::string> remote = {ReadAll(fs::path(LOTBREAK_DEFAULT_CONTENT) / "remote.json")};
    Fuzz("remote", remote, CasesPerTarget(2000), [&](const std::string& text) {
        Steer().remoteFile = WriteFile("remote.json", text);
        BootToFirstScene();
        Run(1);
    });
    const std::vector<std::string> app = {ReadAll(fs::path(LOTBREAK_DEFAULT_CONTENT) / "app.json")};
    Fuzz("app-settings", app, CasesPerTarget(2000), [&](const std::string& text) {
        engine::Content::SetRoot(ContentWith("app.json", text).string());
        // The order matters: the root must point at the mutated app.json before the reload, and
        // the reload must come before the boot that uses the settings.
        sdk::AppSettings::Reload();
        BootToFirstScene();
        Run(1);
    });
}

TEST_F(LoaderFuzz, Scripts) {
    std::vector<std::string> corpus;
    for (const auto& e :
         fs::recursive_directory_iterator(fs::path(LOTBREAK_TEST_DIR).parent_path() / "scenarios"))
        if (e.path().extension() == ".script") corpus.push_back(ReadAll(e.path()));
    // Sorts the texts themselves, as the recursive walk has no fixed order and the picks go by
    // index.
    std::sort(corpus.begin(), corpus.end());
    Fuzz("script", corpus, CasesPerTarget(3000), [](const std::string& text) {
        std::vector<lotbreak::ScriptLine> lines;
        int errorLine = 0;
        std::string error;
        // A script that is refused has nothing more to check. One that parses has each argument
        // read as a value as well, where only returning without a throw matters.
        if (!lotbreak::ScriptParser::Parse(text, lines, errorLine, error)) return;
        nlohmann::json value;
        for (const auto& line : lines)
            for (const auto& token : line.args) lotbreak::ScriptParser::ParseValue(token, value, error);
    });
}

}  // namespace
