/*
 * Base fixture that resets the process-wide engine state around each test and points the content
 * root at a temporary folder until TearDown restores the previous root; a derived SetUp must call
 * this one before it writes content.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"

// A fresh process state and a private content folder per test.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Clock::Reset();
        // Process id and test name together keep parallel runs out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("lotbreak-engine-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "prefabs");
        previousRoot_ = engine::Content::Root();
        engine::Content::SetRoot(dir_.string());
    }
    void TearDown() override {
        engine::ResetProcessState();
        engine::Content::SetRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        // The stream closes within this line, so a load can follow directly. Only "scenes" and
        // "prefabs" exist as subfolders.
        std::ofstream(dir_ / relative) << text;
    }
    std::filesystem::path dir_;
    std::string previousRoot_;
};
