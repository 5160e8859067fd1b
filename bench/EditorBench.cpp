#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "levelkit/LevelEditor.h"
#include "levelkit/LevelFile.h"
#include "levelkit/LevelReview.h"

namespace {

lotbreak::LevelTemplate Shipped(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/level_%03d.json", n);
    std::vector<std::string> errors;
    auto level = lotbreak::LevelFile::Read(std::string(LOTBREAK_DEFAULT_CONTENT) + name, errors);
    return level ? *level : lotbreak::LevelTemplate{};
}

// What the editor does after each change: the checker, the solver and the difficulty measure over the
// board (the live panel). Level 100: 30 cars, two signals; level 298: 31 cars, a late board.
void BM_EditorReview(benchmark::State& state) {
    const auto level = Shipped(static_cast<int>(state.range(0)));
    const lotbreak::LevelReview review;
    for (auto _ : state) benchmark::DoNotOptimize(review.Review(level));
}
BENCHMARK(BM_EditorReview)->Arg(31)->Arg(100)->Arg(298)->Unit(benchmark::kMillisecond);

// One edit with its undo step (a copy of the level kept).
void BM_EditorMoveAndUndo(benchmark::State& state) {
    lotbreak::LevelEditor editor(Shipped(100));
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.TurnCar(0));
        editor.Undo();
    }
}
BENCHMARK(BM_EditorMoveAndUndo)->Unit(benchmark::kMicrosecond);

}  // namespace
