#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Content.h"

namespace {
namespace fs = std::filesystem;

// Where a program finds its content when none is named: an install prefix's share folder, else a
// content folder beside or above it (the source tree around an in-tree build).
TEST(ContentRoot, FoundBesideTheProgramInAnInstallOrABuildTree) {
    const fs::path base = fs::temp_directory_path() / ("lotbreak-root-" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (const char* d : {"prefix/bin", "prefix/share/lotbreak/content/scenes", "src/content/scenes",
                          "src/build/release/apps/desktop", "src/build/release/tests", "lonely/bin",
                          "both/share/lotbreak/content/scenes", "both/content/scenes", "both/bin"})
        fs::create_directories(base / d);
    struct Case {
        const char* programDir;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"prefix/bin", (base / "prefix/share/lotbreak/content").string()},
        {"src/build/release/apps/desktop", (base / "src/content").string()},
        {"src/build/release/tests", (base / "src/content").string()},
        {"both/bin", (base / "both/share/lotbreak/content").string()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Content::FindRootNear((base / c.programDir).string()), c.expected) << c.programDir;
    }
    // Nothing around it (and no content/ in the folders above the temporary folder): the working folder's.
    if (!fs::exists(fs::temp_directory_path() / "content") && !fs::exists("/content")) {
        EXPECT_EQ(engine::Content::FindRootNear((base / "lonely/bin").string()), "content");
    }
    fs::remove_all(base);
}

}  // namespace
