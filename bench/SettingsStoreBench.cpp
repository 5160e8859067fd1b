#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/SettingsStore.h"

namespace {

// A store file in a fresh temporary folder, removed afterwards.
class TempStoreFile {
  public:
    TempStoreFile() {
        std::string base = (std::filesystem::temp_directory_path() / "lotbreak-bench-XXXXXX").string();
        if (mkdtemp(base.data())) dir_ = base;
    }
    ~TempStoreFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path() const { return (dir_ / "prefs.sqlite").string(); }

  private:
    std::filesystem::path dir_;
};

// One committed write to a file store, as the game makes for every change of the player record.
void BM_SettingsStore_SetInt_File(benchmark::State& state) {
    TempStoreFile file;
    engine::SettingsStore store(file.Path());
    for (int i = 0; i < 40; ++i) store.SetInt("key" + std::to_string(i), i);
    const std::string key = "coins";
    int v = 0;
    for (auto _ : state) store.SetInt(key, ++v);
}
BENCHMARK(BM_SettingsStore_SetInt_File);

void BM_SettingsStore_SetString_File(benchmark::State& state) {
    TempStoreFile file;
    engine::SettingsStore store(file.Path());
    // Alternating values: rewriting an unchanged value costs far less and would flatter the figure.
    const std::string key = "LastLoginDate", values[2] = {"2026-01-01T12:00:00", "2026-01-02T12:00:00"};
    int i = 0;
    for (auto _ : state) store.SetString(key, values[++i & 1]);
}
BENCHMARK(BM_SettingsStore_SetString_File);

void BM_SettingsStore_GetInt_File(benchmark::State& state) {
    TempStoreFile file;
    engine::SettingsStore store(file.Path());
    store.SetInt("quest_numOfHintsUsed", 3);
    const std::string key = "quest_numOfHintsUsed";
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
}
BENCHMARK(BM_SettingsStore_GetInt_File);

void BM_SettingsStore_SetInt_Memory(benchmark::State& state) {
    engine::SettingsStore store(":memory:");
    const std::string key = "coins";
    int v = 0;
    for (auto _ : state) store.SetInt(key, ++v);
}
BENCHMARK(BM_SettingsStore_SetInt_Memory);

// Opening an existing store at launch, integrity check included.
void BM_SettingsStore_Open_File(benchmark::State& state) {
    TempStoreFile file;
    {
        engine::SettingsStore store(file.Path());
        for (int i = 0; i < 40; ++i) store.SetInt("key" + std::to_string(i), i);
    }
    for (auto _ : state) engine::SettingsStore store(file.Path());
}
BENCHMARK(BM_SettingsStore_Open_File)->Unit(benchmark::kMicrosecond);

}  // namespace
