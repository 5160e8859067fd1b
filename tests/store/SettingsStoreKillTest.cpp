#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <variant>

#include "StoreTestDir.h"
#include "engine/SettingsStore.h"

using engine::SettingsStore;

namespace {

using Value = std::variant<int, float, std::string>;

// The write a child makes as its step `i` of trial `t`: new keys of every type, and one key that is
// overwritten again and again.
struct Step {
    std::string key;
    Value value;
};
Step StepOf(int t, int i) {
    char key[64];
    const char kinds[] = {'n', 's', 'f'};
    if (i % 4 == 3)
        std::snprintf(key, sizeof key, "t%d.last", t);
    else
        std::snprintf(key, sizeof key, "t%d.%c%d", t, kinds[i % 4], i);
    switch (i % 4) {
        case 0:
            return {key, i};
        case 1:
            return {key, std::string("value ") + std::to_string(i)};
        case 2:
            return {key, static_cast<float>(i) + 0.25f};
        default:
            return {key, i};
    }
}

constexpr int kOpened = -1;

void Apply(SettingsStore& store, const Step& step) {
    if (auto* n = std::get_if<int>(&step.value)) store.SetInt(step.key, *n);
    if (auto* f = std::get_if<float>(&step.value)) store.SetFloat(step.key, *f);
    if (auto* s = std::get_if<std::string>(&step.value)) store.SetString(step.key, *s);
}

// Child: opens the store, says so, and writes step after step, telling the parent each step once its
// write has returned. Some steps go in threes inside a batch (acknowledged when the batch ends), and
// now and then the log is checkpointed, as at a scene change. Runs until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int trial, int ackFd) {
    SettingsStore store(path);
    int opened = kOpened;
    if (write(ackFd, &opened, sizeof opened) != sizeof opened) _exit(3);
    for (int i = 0; i < 1000000; ++i) {
        const int last = i % 10 == 5 ? i + 2 : i;
        if (last == i) {
            Apply(store, StepOf(trial, i));
        } else {
            SettingsStore::Batch batch(store);
            for (int k = i; k <= last; ++k) Apply(store, StepOf(trial, k));
        }
        for (; i <= last; ++i)
            if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
        --i;
        if (i % 40 == 0) store.Checkpoint();
    }
    _exit(0);
}

// Last step the child acknowledged before it died, or -1.
int ReadAcks(int fd) {
    int last = -1, i = 0;
    while (read(fd, &i, sizeof i) == sizeof i)
        if (i != kOpened) last = i;
    return last;
}

int TrialCount() {
    const char* env = std::getenv("LOTBREAK_STORE_KILL_TRIALS");  // the soak script asks for more
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 60;
}

class SettingsStoreKillTest : public StoreTestDir {};

// Every write that returned before a SIGKILL is there afterwards, and the file stays sound. Kills land
// anywhere: while creating the file, while opening (and recovering the log of the previous killed
// writer), between writes and inside them, inside batches and checkpoints.
TEST_F(SettingsStoreKillTest, WritesThatReturnedSurviveSigkill) {
    const unsigned seed = 20260101;
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000), openDelayUs(0, 12000);

    const int trials = TrialCount();
    std::string path;
    std::map<std::string, Value> expected;  // acknowledged writes on the current file
    std::map<std::string, int> lastAtLeast;
    int totalAcked = 0, killedBeforeFirstWrite = 0;  // the figures are printed for the soak log

    for (int t = 0; t < trials; ++t) {
        if (t % 10 == 0) {
            path = PathOf("prefs" + std::to_string(t) + ".sqlite");
            expected.clear();
            lastAtLeast.clear();
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, t, fds[1]);
        }
        close(fds[1]);
        // Most kills land among the writes; every fifth may land while the store is being opened.
        const bool duringOpen = t % 5 == 0;
        if (!duringOpen) {
            int first = 0;
            ASSERT_EQ(read(fds[0], &first, sizeof first), (ssize_t)sizeof first);
            ASSERT_EQ(first, kOpened);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(duringOpen ? openDelayUs(rng) : delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        int last = ReadAcks(fds[0]);
        close(fds[0]);

        totalAcked += last + 1;
        if (last < 0) ++killedBeforeFirstWrite;
        for (int i = 0; i <= last; ++i) {
            Step step = StepOf(t, i);
            if (step.key.ends_with(".last"))
                lastAtLeast[step.key] = i;
            else
                expected[step.key] = step.value;
        }

        // Every other trial leaves the killed writer's log for the next writer to recover.
        if (t % 2 == 0 && t + 1 < trials && (t + 1) % 10 != 0) continue;

        SCOPED_TRACE("trial " + std::to_string(t) + ", acknowledged up to step " + std::to_string(last));
        SettingsStore store(path);
        ASSERT_EQ(store.Path(), path);
        ASSERT_TRUE(store.CheckIntegrity());
        for (const auto& [key, value] : expected) {
            if (auto* n = std::get_if<int>(&value)) {
                ASSERT_EQ(store.GetInt(key, -1), *n) << key;
            } else if (auto* f = std::get_if<float>(&value)) {
                ASSERT_EQ(store.GetFloat(key, -1), *f) << key;
            } else {
                ASSERT_EQ(store.GetString(key, "?"), std::get<std::string>(value)) << key;
            }
        }
        for (const auto& [key, least] : lastAtLeast) ASSERT_GE(store.GetInt(key, -1), least) << key;
    }
    EXPECT_TRUE(FilesStartingWith("").size() > 0);
    for (const auto& name : FilesStartingWith("prefs"))
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos)
            << "a killed writer left a file judged bad: " << name;
    EXPECT_TRUE(engine::Log::Lines().empty());
    RecordProperty("acknowledged_writes", totalAcked);
    std::printf("%d trials, %d acknowledged writes checked, %d kills before the first write\n", trials,
                totalAcked, killedBeforeFirstWrite);
}

}  // namespace
