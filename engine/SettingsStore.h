#pragma once
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Typed key-value settings on one SQLite file (WAL journal, synchronous=NORMAL). Every write is one
// committed statement, so a killed process loses nothing a Set call returned from. A file that cannot be
// opened or fails its integrity check is moved aside with a timestamped name and a fresh store is used.
//
// The store deliberately survives ResetProcessState(): it is the one thing that outlives a process.
class SettingsStore {
  public:
    // The store in use; an in-memory one until Open is called. The object stays the same across Open,
    // so a reference to it never dangles.
    static SettingsStore& Current();
    // ":memory:" or a file path; Current() then works on that store.
    static void Open(const std::string& path);
    // $XDG_DATA_HOME/lotbreak/prefs.sqlite, else ~/.local/share/lotbreak/prefs.sqlite.
    static std::string DefaultPath();

    explicit SettingsStore(const std::string& path = ":memory:");
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reading a missing key, or a key stored as another type, gives `def`.
    int GetInt(const std::string& key, int def = 0);
    void SetInt(const std::string& key, int v);
    float GetFloat(const std::string& key, float def = 0);
    void SetFloat(const std::string& key, float v);
    std::string GetString(const std::string& key, const std::string& def = "");
    void SetString(const std::string& key, const std::string& v);

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every write is committed when it returns; kept for callers that save explicitly.
    void Save();

    // Writes made while a Batch lives are committed together when the outermost one ends: one commit
    // for a burst of changes (a level won), all of them or none surviving a kill.
    class Batch {
      public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };

    // Moves the write-ahead log into the database file once it holds `minPages` pages or more, and
    // starts the log afresh. Both wait for the disk, so commits never do it themselves; the engine
    // calls it at scene changes, where a frame may take longer, and a write does when the log has
    // grown far beyond that.
    void Checkpoint(int minPages = 1);
    static constexpr int kCheckpointPages = 1000;
    // Pages in the write-ahead log since the last checkpoint (0 for a memory store).
    int LogPages() const { return logPages_; }
    // Sorted, for dumps.
    std::vector<std::string> Keys();
    const std::string& Path() const;

    // Runs the integrity check on the open database; true when it reports "ok".
    bool CheckIntegrity();

  private:
    enum class OpenResult { Ok, Unusable, Failed };

    void Reopen(const std::string& path);
    void OpenFile(const std::string& path);
    void OpenMemory();
    OpenResult TryOpen(const std::string& path, bool create, std::string& error);
    OpenResult Prepare(std::string& error);
    bool IsOurs(std::string& error);
    int QueryInt(const char* sql);
    bool CreateFresh(const std::string& path, std::string& error);
    void Close();
    bool Exec(const std::string& sql, std::string& error);
    sqlite3_stmt* Lookup(const std::string& key, int type);
    void Write(sqlite3_stmt* stmt, const std::string& key);
    void BeginBatch();
    void EndBatch();
    static int OnLogWritten(void* self, sqlite3* db, const char* name, int pages);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    int batchDepth_ = 0;
    int logPages_ = 0;
};

}  // namespace engine
