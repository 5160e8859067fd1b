/*
 * Plays a board model in rounds: it collects the parked cars that are free, removes them, and
 * repeats until none is parked or a round finds none.
 */
#include "LevelSolver.h"

#include "FreeWayCheck.h"

namespace lotbreak {

Solution LevelSolver::Solve(const LevelTemplate& level, BoardSizes sizes) {
    BoardModel board(level, sizes);
    Solution s;
    const int n = static_cast<int>(level.vehicles.size());
    while (board.ParkedCount() > 0) {
        std::vector<int> round;
        for (int i = 0; i < n; ++i)
            if (board.IsParked(i) && FreeWayCheck::IsFree(board, i)) round.push_back(i);
        if (round.empty()) break;
        // Removal waits until the round is complete, so cars it frees count for the next one.
        for (int i : round) {
            board.Remove(i);
            s.order.push_back(i);
        }
        s.rounds.push_back(round);
    }
    for (int i = 0; i < n; ++i)
        if (board.IsParked(i)) s.stuck.push_back(i);
    s.solved = s.stuck.empty();
    return s;
}

}  // namespace lotbreak
