/*
 * Runs an edited level in the game's own scene. Start writes it to a temporary file, resets the
 * process state, opens an in-memory settings store and loads the scene; Over is then asked after
 * each frame, and Stop resets the state again. The temporary file stays until the next Start or
 * the destructor removes it.
 */
#include "apps/desktop/PlayTest.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

PlayTest::~PlayTest() {
    std::error_code ec;
    if (!file_.empty()) std::filesystem::remove(file_, ec);
}

bool PlayTest::WriteTemporary(const LevelTemplate& level, std::string& path, std::string& error) {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no folder for temporary files: " + ec.message();
        return false;
    }
    // A fresh name made at once (never one another user could have laid a link under).
    std::string name = (dir / "lotbreak-playtest-XXXXXX.json").string();
    // The 5 is the length of ".json", the suffix mkstemps leaves alone while it replaces the X's
    // in `name`.
    const int fd = mkstemps(name.data(), 5);
    if (fd < 0) {
        error = "cannot make a temporary file in " + dir.string();
        return false;
    }
    const std::string text = FormatLevelJson(LevelTemplateToJson(level));
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) {
        std::filesystem::remove(name, ec);
        error = "cannot write " + name;
        return false;
    }
    // Assigned only after a complete write, so a failure leaves the caller's path as it was.
    path = name;
    return true;
}

bool PlayTest::Start(const LevelTemplate& level, std::string& error) {
    std::error_code ec;
    if (!file_.empty()) std::filesystem::remove(file_, ec);
    file_.clear();
    if (!WriteTemporary(level, file_, error)) return false;
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    // A player past the early levels, so the level scene opens straight on the board.
    engine::SettingsStore::Current().SetInt(UserData::prefs_currentLevelIndex, kLevelNumber - 1);
    // The index counts from zero: level 13 is 12, both here and in the store.
    UserData::currentLevelIndex = kLevelNumber - 1;
    if (!AllLevels::UseTemplateFile(kLevelNumber, file_, error)) return false;
    engine::SceneManager::LoadScene("Game");
    running_ = true;
    won_ = false;
    wonFor_ = 0;
    return true;
}

bool PlayTest::Over() {
    if (!running_) return true;
    // An empty scene name does not count as having left.
    if (engine::SceneManager::activeSceneName() != "Game" && engine::SceneManager::activeSceneName() != "")
        return true;
    auto* gm = GameManager::Instance.get();
    if (gm && gm->vehicles && gm->vehiclesCount <= 0) {
        // Copied on the first frame without vehicles, so later changes to the counter do not alter
        // the outcome.
        if (!won_) movesLeft_ = gm->movesCount;
        won_ = true;
    }
    // Counts calls since the win; the 151st one ends the run.
    return won_ && ++wonFor_ > kShownFrames;
}

void PlayTest::Stop() {
    if (!running_) return;
    // The win and its moves are kept, so Outcome still works after Stop.
    running_ = false;
    engine::ResetProcessState();
    engine::SettingsStore::Current().DeleteAll();
}

std::string PlayTest::Outcome() const {
    if (won_) return "Play-test won with " + std::to_string(movesLeft_) + " moves left";
    return "Back from the play-test";
}

}  // namespace lotbreak
