/*
 * Gives each test a private folder, an in-memory store and freshly reset process state, and undoes
 * this afterwards. WriteScene and WriteFile fill the folder, then Run executes a script in this
 * process and out() and err() return what it wrote.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/sim/ScriptRunner.h"
#include "engine/Content.h"
#include "engine/ProcessState.h"
#include "engine/SettingsStore.h"

// A private content folder per test and the runner run in this process, its output captured.
class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::SettingsStore::Open(":memory:");
        // The process id and test name keep tests that run in parallel out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("lotbreak-sim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "content/scenes");
        previousRoot_ = engine::Content::Root();
        engine::Content::SetRoot((dir_ / "content").string());
    }
    void TearDown() override {
        engine::ResetProcessState();
        engine::Content::SetRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }
    // Both texts are inserted as they are, so objects must be a complete JSON array.
    void WriteScene(const std::string& name, const std::string& objects) {
        WriteFile("content/scenes/" + name + ".json",
                  "{\"name\": \"" + name + "\", \"objects\": " + objects + "}");
    }
    // Runs a script as if it were the file scripts/test.script of the test folder.
    int Run(const std::string& script) {
        // Only the output of the latest Run is kept. Process state is left alone, so a later
        // script sees what an earlier one did.
        out_.str("");
        err_.str("");
        lotbreak::ScriptRunner runner(out_, err_);
        if (configure_) configure_(runner);
        return runner.RunText(script, "test.script", (dir_ / "scripts").string());
    }
    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }

    std::filesystem::path dir_;
    std::string previousRoot_;
    std::ostringstream out_, err_;
    // Called for each new runner before its script, until replaced.
    std::function<void(lotbreak::ScriptRunner&)> configure_;
};
