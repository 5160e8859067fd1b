/*
 * Exercises the settings store through its public calls: typed values in memory, then persistence
 * on disk, then files that are damaged, locked or owned by something else. File tests often write
 * in an inner block, let the destructor close the store, then open the same path again, so the
 * second read comes from disk. The failure tests separate two outcomes. A damaged file is moved
 * aside and a fresh file store takes its place, while a file that is locked, unreadable or another
 * program's stays untouched and the store works in memory, which Path() reports as ":memory:".
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StoreTestDir.h"

using engine::SettingsStore;

namespace {

class SettingsStoreTest : public StoreTestDir {};

// Getters do not convert between types. The string "42" read as an int gives the default, and so
// does the float 3.0f, although both could be turned into a whole number.
TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    store.SetString("digits", "42");
    store.SetFloat("whole", 3.0f);

    // What each of the three getters must return for one key. The values -1, -1.f and "def" are
    // the defaults passed below, so a column holding one of them means the stored type did not
    // match or the key is absent.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", 7, -1.f, "def"},      {"f", -1, 2.5f, "def"},     {"s", -1, -1.f, "text"},
        {"digits", -1, -1.f, "42"}, {"whole", -1, 3.0f, "def"}, {"missing", -1, -1.f, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "def"), c.asString);
    }

    // Writing another type replaces the value and its type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(SettingsStoreTest, ValuesRoundTripExactly) {
    SettingsStore store;
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int. The default 99 is not in the list, so a lost value cannot pass as a stored one.
    const int ints[] = {0, -1, 2147483647, -2147483647 - 1};
    for (int v : ints) {
        store.SetInt("k", v);
        EXPECT_EQ(store.GetInt("k", 99), v);
    }
    // Compared without tolerance, so the store must keep every bit of the float. 0.1f has no exact
    // binary form, and 16777217.0f is already rounded to 16777216 by the compiler, so that is the
    // value expected back.
    const float floats[] = {0.1f, -1e-30f, 3.4e38f, 16777217.0f};
    for (float v : floats) {
        store.SetFloat("k", v);
        EXPECT_EQ(store.GetFloat("k", 99.f), v);
    }
    // The explicit length 3 keeps the part after the NUL; built from the bare literal the string
    // would end at "a". A store that treated text as NUL-terminated would fail on this entry.
    const std::string strings[] = {"", std::string("a\0b", 3), "emoji \xF0\x9F\x9A\x97",
                                   std::string(5000, 'x')};
    for (const auto& v : strings) {
        store.SetString("k", v);
        EXPECT_EQ(store.GetString("k", "def"), v);
    }
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
    SettingsStore store;
    const std::string keys[] = {"'; DROP TABLE prefs; --", "a\"b", "%", "_", "", "unlockedChallengeLevels12"};
    for (const auto& key : keys) store.SetInt(key, 1);
    store.SetInt("plain", 2);
    for (const auto& key : keys) EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey("unlockedChallengeLevels1"));  // no prefix or pattern matching
    // As a LIKE pattern "%" would match every key and "_" any single character. The keys that
    // survive this delete show that it compares the key literally.
    store.DeleteKey("%");
    EXPECT_TRUE(store.HasKey("_"));
    EXPECT_EQ(store.GetInt("plain"), 2);
    // Six keys from the array plus "plain" make seven, and deleting "%" leaves six.
    EXPECT_EQ(store.Keys().size(), 6u);
}

TEST_F(SettingsStoreTest, DeleteAndKeys) {
    SettingsStore store;
    store.SetInt("b", 1);
    store.SetString("a", "x");
    store.SetFloat("c", 1.f);
    // Inserted as b, a, c but expected as a, b, c: Keys() returns names in sorted order, whatever
    // the value types.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    store.DeleteKey("b");
    // Deleting an absent key must leave the store usable and the other entries alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", 5), 5);
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    // DeleteAll removes the entries but not the ability to store: the same object takes new writes
    // straight away.
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
}

TEST_F(SettingsStoreTest, FileStorePersistsInWalMode) {
    const std::string path = PathOf("sub/dir/prefs.sqlite");  // missing folders are made
    {
        SettingsStore store(path);
        EXPECT_EQ(store.Path(), path);
        store.SetInt("coins", 120);
        store.SetFloat("volume", 0.75f);
        store.SetString("LastLoginDate", "2026-01-01");
        store.Save();
    }
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("coins"), 120);
        EXPECT_EQ(store.GetFloat("volume"), 0.75f);
        EXPECT_EQ(store.GetString("LastLoginDate"), "2026-01-01");
        EXPECT_TRUE(store.CheckIntegrity());
    }
    // Looks at the file with plain SQLite instead of the store. WAL mode is recorded in the
    // database file, so a new connection reports the mode the store chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is stepped again or finalized,
    // so the comparison comes before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The trailing dot in the prefix leaves out the database itself and its "-wal" and "-shm"
    // companions, which may exist legitimately.
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.").empty()) << "nothing kept aside, no temporary left";
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// A batch (nested or not) is one commit at its outermost end; its writes are readable before that and
// on file after it.
TEST_F(SettingsStoreTest, BatchCommitsOnceAtItsOutermostEnd) {
    const std::string path = PathOf("prefs.sqlite");
    {
        SettingsStore store(path);
        store.SetInt("coins", 1);
        // Baseline taken after a plain write has committed. In WAL mode a commit appends pages to
        // the log, so a page count above this one is the sign that something was committed.
        const int before = store.LogPages();
        {
            SettingsStore::Batch outer(store);
            store.SetInt("coins", 2);
            {
                SettingsStore::Batch inner(store);
                store.SetInt("usertrophies", 30);
                store.SetString("StartTime", "2026-01-01 12:00:00");
            }
            // The inner batch has ended by now. If its end committed, the log would have grown
            // here, so nesting must be tracked and only the outer end may commit.
            EXPECT_EQ(store.LogPages(), before) << "nothing is committed before the outer batch ends";
            EXPECT_EQ(store.GetInt("usertrophies"), 30);
        }
        EXPECT_GT(store.LogPages(), before);
        store.SetInt("after", 1);  // plain writes commit on their own again
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("coins"), 2);
    EXPECT_EQ(store.GetInt("usertrophies"), 30);
    EXPECT_EQ(store.GetString("StartTime"), "2026-01-01 12:00:00");
    EXPECT_EQ(store.GetInt("after"), 1);
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// Commits leave the log alone however long it grows (a checkpoint inside one stalled that frame);
// Checkpoint folds it into the file once it is long enough, and nothing is lost.
TEST_F(SettingsStoreTest, LogIsCheckpointedOnlyWhenAsked) {
    const std::string path = PathOf("prefs.sqlite");
    {
        SettingsStore store(path);
        // Each of the 300 keys is written four times, each write being its own commit. The last
        // write to key299 is i = 1199, since 1199 % 300 = 299, which is the value checked after
        // reopening.
        for (int i = 0; i < 1200; ++i) store.SetInt("key" + std::to_string(i % 300), i);
        const int pages = store.LogPages();
        EXPECT_GT(pages, SettingsStore::kCheckpointPages);
        // One page more than the log holds, so the threshold is just missed and the call must do
        // nothing.
        store.Checkpoint(pages + 1);
        EXPECT_EQ(store.LogPages(), pages) << "a shorter log than asked for is left as it is";
        store.Checkpoint(SettingsStore::kCheckpointPages);
        EXPECT_LT(store.LogPages(), 10);
        // Written after the checkpoint, so the reopened store must combine the folded pages
        // (key299) with this later change (key0).
        store.SetInt("key0", -1);
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("key0"), -1);
    EXPECT_EQ(store.GetInt("key299"), 1199);
    EXPECT_TRUE(store.CheckIntegrity());
    SettingsStore memory;
    memory.SetInt("a", 1);
    memory.Checkpoint();  // nothing to do for a memory store
    EXPECT_EQ(memory.LogPages(), 0);
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// Code may hold the reference from Current() across an Open(). Open() therefore has to switch the
// contents behind the same object instead of creating another one.
TEST_F(SettingsStoreTest, CurrentStaysTheSameObjectAcrossOpen) {
    SettingsStore& before = SettingsStore::Current();
    const std::string path = PathOf("prefs.sqlite");
    SettingsStore::Open(path);
    EXPECT_EQ(&SettingsStore::Current(), &before);
    EXPECT_EQ(SettingsStore::Current().Path(), path);
    SettingsStore::Current().SetInt("coins", 9);
    SettingsStore::Open(":memory:");
    EXPECT_EQ(SettingsStore::Current().Path(), ":memory:");
    // The memory store starts without the file's values. Opening the path again below brings coins
    // = 9 back, with no explicit Save() in between.
    EXPECT_FALSE(SettingsStore::Current().HasKey("coins"));
    SettingsStore::Open(path);
    EXPECT_EQ(SettingsStore::Current().GetInt("coins"), 9);
    // Current() outlives this test, so it is pointed away from the file before TearDown removes
    // the directory.
    SettingsStore::Open(":memory:");
}

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers getenv returned. After this
    // the old pointers are only tested for null.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // Only the absolute XDG value is used. Unset, empty and relative values all lead to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data", "/home/p", "/data/lotbreak/prefs.sqlite"},
        {nullptr, "/home/p", "/home/p/.local/share/lotbreak/prefs.sqlite"},
        {"", "/home/p", "/home/p/.local/share/lotbreak/prefs.sqlite"},
        {"relative/dir", "/home/p", "/home/p/.local/share/lotbreak/prefs.sqlite"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(SettingsStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }

    // The pointer decides, not the saved string, because an unset variable and an empty one are
    // both saved as "".
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

// "prefs.sqlite.corrupt-YYYYMMDD-HHMMSS"
bool IsAsideName(const std::string& name) {
    // In the shape a 'd' stands for any digit and other characters must be '-'. Only the form is
    // checked, so 99999999-999999 would pass too.
    const std::string prefix = "prefs.sqlite.corrupt-", shape = "dddddddd-dddddd";
    // The length test comes first and requires 21 + 15 = 36 characters, which keeps the indexing
    // in the loop within the name.
    if (name.size() != prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        char c = name[prefix.size() + i];
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != '-') return false;
    }
    return true;
}

// Writes a few values into a file store and returns its bytes, checkpointed and closed.
std::string MakeStoreBytes(const std::string& path) {
    {
        SettingsStore store(path);
        // 200 values of 100 characters give at least 20000 bytes of content, enough to spread over
        // several pages for the tests that cut or zero parts of the file.
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    // Read only after the block above has closed the store. Closing the last connection folds the
    // log into the main file, so these bytes hold all the values without a "-wal" beside them.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return bytes;
}

TEST_F(SettingsStoreTest, BadFileIsKeptAsideAndPlayGoesOnFromAFreshStore) {
    const std::string good = MakeStoreBytes(PathOf("good.sqlite"));
    // The cases below cut at 4096 and zero bytes 4096 to 8191, so a smaller file would put those
    // iterators out of range.
    ASSERT_GT(good.size(), 8192u);
    // A fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string noise(20000, '\0');
    for (auto& ch : noise) ch = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"random bytes", [&](const std::string& p) { WriteFile(p, noise); }},
        {"empty", [&](const std::string& p) { WriteFile(p, ""); }},
        {"header only", [&](const std::string& p) { WriteFile(p, good.substr(0, 100)); }},
        {"truncated to one page", [&](const std::string& p) { WriteFile(p, good.substr(0, 4096)); }},
        {"truncated mid page",
         [&](const std::string& p) { WriteFile(p, good.substr(0, good.size() / 2 + 123)); }},
        {"pages zeroed",
         [&](const std::string& p) {
             std::string bytes = good;
             // The first 4096 bytes, with the SQLite header, stay intact. The file still looks
             // like a database at its start, and the damage shows only when later content is
             // examined.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
             WriteFile(p, bytes);
         }},
        {"foreign table",
         [&](const std::string& p) {
             // A sound SQLite file whose only table is called prefs but has other columns. It is
             // treated like a damaged one, unlike the databases with further tables in
             // StoreThatCannotBeOpenedIsLeftUntouched.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, n INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty directory and log; otherwise files or errors from the
        // previous case would satisfy or upset the checks for exactly one kept file and its
        // message.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        engine::Log::Clear();
        const std::string path = PathOf("prefs.sqlite");
        c.make(path);
        const bool isFile = std::filesystem::is_regular_file(path);
        const std::string before = isFile ? ReadFile(path) : "";

        {
            SettingsStore store(path);
            EXPECT_EQ(store.Path(), path);
            EXPECT_TRUE(store.Keys().empty());
            store.SetInt("coins", 5);
            EXPECT_EQ(store.GetInt("coins"), 5);
            EXPECT_TRUE(store.CheckIntegrity());
        }

        auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(IsAsideName(aside[0])) << aside[0];
        if (isFile) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary
            // bytes.
            EXPECT_TRUE(ReadFile(PathOf(aside[0])) == before) << "the bad file is kept as it was";
        }
        EXPECT_TRUE(ErrorLogged("kept aside as " + PathOf(aside[0])));

        SettingsStore reopened(path);  // the fresh store is a sound file of its own
        EXPECT_EQ(reopened.GetInt("coins"), 5);
    }
}

// Aside names carry a time in whole seconds, and these two opens run back to back. A repeated name
// must not overwrite the file kept first.
TEST_F(SettingsStoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    const std::string path = PathOf("prefs.sqlite");
    WriteFile(path, "not a database, first");
    { SettingsStore store(path); }
    WriteFile(path, "not a database, second");
    { SettingsStore store(path); }
    auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The sorted names do not say which file came first, so both contents are joined and searched
    // for each marker.
    std::string all = ReadFile(PathOf(aside[0])) + ReadFile(PathOf(aside[1]));
    EXPECT_NE(all.find("first"), std::string::npos);
    EXPECT_NE(all.find("second"), std::string::npos);
}

TEST_F(SettingsStoreTest, LogWithoutItsDatabaseIsKeptAsideNotReplayed) {
    const std::string path = PathOf("prefs.sqlite");
    // A log with no database beside it. SQLite pairs the two by name, so a new database at this
    // path must not find this log in place.
    WriteFile(path + "-wal", std::string(5000, 'w'));
    SettingsStore store(path);
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(PathOf(aside[0])) == std::string(5000, 'w'));
}

TEST_F(SettingsStoreTest, LockedFileIsLeftAloneAndAMemoryStoreUsed) {
    const std::string path = PathOf("prefs.sqlite");
    { SettingsStore(path).SetInt("coins", 77); }

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. The exclusive locking
    // mode, set first, is what shuts the store out completely.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        SettingsStore store(path);
        EXPECT_EQ(store.Path(), ":memory:");
        store.SetInt("coins", 1);  // this run goes on in memory
        EXPECT_EQ(store.GetInt("coins"), 1);
        EXPECT_TRUE(ErrorLogged("cannot open " + path));
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // Closing is what frees the file: in exclusive locking mode the lock is kept even after
    // COMMIT.
    sqlite3_close(holder);

    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.corrupt-").empty());
    // Still 77, not the 1 set above: values from the memory run are never written back to the
    // file.
    EXPECT_EQ(SettingsStore(path).GetInt("coins"), 77);
}

TEST_F(SettingsStoreTest, PathThatCannotBeCreatedFallsBackToMemory) {
    WriteFile(PathOf("afile"), "a file where a folder should be");
    // A regular file stands where the parent folder should be, so the folder cannot be made. This
    // is logged as "cannot create", distinct from the "cannot open" of an existing store.
    SettingsStore store(PathOf("afile/prefs.sqlite"));
    EXPECT_EQ(store.Path(), ":memory:");
    store.SetInt("a", 2);
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_TRUE(ErrorLogged("cannot create " + PathOf("afile/prefs.sqlite")));
    EXPECT_EQ(ReadFile(PathOf("afile")), "a file where a folder should be");
}

// A store that merely cannot be opened now (no descriptor, no access, someone else's database) is
// sound as far as we know: it is left exactly as it is and this run plays on a memory store.
TEST_F(SettingsStoreTest, StoreThatCannotBeOpenedIsLeftUntouched) {
    auto sqlExec = [](const std::string& p, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool childWithoutDescriptors;
    };
    const Case cases[] = {
        {"a folder", [&](const std::string& p) { std::filesystem::create_directory(p); }, false},
        {"another program's database",
         [&](const std::string& p) {
             sqlExec(p, "CREATE TABLE accounts(id INTEGER, owner TEXT); INSERT INTO accounts VALUES(1, 'x')");
         },
         false},
        {"another program's prefs table and more",
         [&](const std::string& p) {
             // This prefs table has key and value columns, but the extra table notes marks the
             // file as someone else's, so it is neither used nor moved.
             sqlExec(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY); CREATE TABLE notes(t TEXT)");
         },
         false},
        {"another application id",
         [&](const std::string& p) { sqlExec(p, "PRAGMA application_id=1234; CREATE TABLE t(x)"); }, false},
        {"no free file descriptor", [&](const std::string& p) { SettingsStore(p).SetInt("coins", 1234); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        engine::Log::Clear();
        const std::string path = PathOf("prefs.sqlite");
        c.make(path);
        // False for the folder case, where there are no bytes to compare and only the kind of
        // entry is checked afterwards.
        const bool isFile = std::filesystem::is_regular_file(path);
        const std::string before = isFile ? ReadFile(path) : "";

        if (c.childWithoutDescriptors) {
            // In a child whose descriptor limit is already used up, so the parent keeps its own.
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                rlimit lim{64, 64};
                setrlimit(RLIMIT_NOFILE, &lim);
                // Opens until the limit of 64 is reached, so the store finds no descriptor left.
                // The limit must be set first, as it is what ends this loop early.
                while (open("/dev/null", O_RDONLY) >= 0) {
                }
                SettingsStore store(path);
                store.SetInt("coins", 1);
                // Leaves at once, because returning would let the child run TearDown and delete
                // the directory the parent still checks. The result travels as the exit status, 0
                // for success and 3 for failure, since expectations recorded in the child would
                // not reach the parent.
                _exit(store.Path() == ":memory:" && store.GetInt("coins") == 1 ? 0 : 3);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the child runs on a memory store";
        } else {
            SettingsStore store(path);
            EXPECT_EQ(store.Path(), ":memory:");
            store.SetInt("coins", 1);
            EXPECT_EQ(store.GetInt("coins"), 1);
            EXPECT_TRUE(ErrorLogged("cannot open " + path));
        }
        EXPECT_TRUE(FilesStartingWith("prefs.sqlite.corrupt-").empty());
        EXPECT_EQ(std::filesystem::is_regular_file(path), isFile);
        if (isFile) {
            EXPECT_TRUE(ReadFile(path) == before) << "left exactly as it was";
        }
        // Reopened only after the byte comparison, since opening the store may itself change the
        // file. The child's coins = 1 must not have replaced 1234.
        if (c.childWithoutDescriptors) {
            EXPECT_EQ(SettingsStore(path).GetInt("coins"), 1234);
        }
    }
}

TEST_F(SettingsStoreTest, UnreadableStoreIsLeftUntouched) {
    // Permission bits do not stop root, so the store would open normally and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string path = PathOf("prefs.sqlite");
    { SettingsStore(path).SetInt("coins", 1234); }
    std::filesystem::permissions(path, std::filesystem::perms::none);
    {
        SettingsStore store(path);
        EXPECT_EQ(store.Path(), ":memory:");
    }
    // Access is given back before the last check, which has to open the file to show that its
    // value survived.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(SettingsStore(path).GetInt("coins"), 1234);
}

}  // namespace
