/*
 * Gives each store test its own temporary directory and an empty log, plus helpers to build paths,
 * read and write raw bytes, list files and search logged errors. SetUp must succeed before the
 * helpers are used, because they work on the directory it stores in dir_.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"

// A fresh directory per test, removed afterwards.
class StoreTestDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string base = (std::filesystem::temp_directory_path() / "lotbreak-store-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
        engine::Log::Clear();
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Names in the directory that start with `prefix`, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory iteration has no defined order; sorting makes results comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        // Binary mode and truncation leave exactly the given bytes, even over a longer file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static bool ErrorLogged(const std::string& substring) {
        for (const auto& line : engine::Log::Lines())
            if (line.level == engine::LogLevel::Error && line.text.find(substring) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path dir_;
};
