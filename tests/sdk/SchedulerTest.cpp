#include <stdexcept>

#include "StandInFixture.h"
#include "engine/Log.h"
#include "sdk/Scheduler.h"

namespace {
using sdk::Scheduler;

class SchedulerTest : public StandInTest {};

TEST_F(SchedulerTest, AnswersComeInsideFramesInDueOrderAndTiesInPostingOrder) {
    // A "!" is added if the handler runs outside a tick, so the comparison below also checks that.
    Scheduler::Post(0.1, [this] { seen.push_back(std::string("b") + (Scheduler::InsideTick() ? "" : "!")); });
    // Posted second but due first, so it has to overtake "b".
    Scheduler::Post(0.05, [this] { seen.push_back("a"); });
    Scheduler::Post(0.1, [this] { seen.push_back("c"); });
    EXPECT_TRUE(seen.empty());
    Frames(3);  // 0.05 s
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    Frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SchedulerTest, AnAnswerPostedDuringAFrameWaitsForTheNextFrame) {
    Scheduler::Post(0, [this] {
        seen.push_back("first");
        // Already due when posted, yet held back, so a handler that keeps posting can't trap a
        // frame in an endless loop.
        Scheduler::Post(0, [this] { seen.push_back("second"); });
    });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Scheduler::Post(0, [] { throw std::runtime_error("broken handler"); });
    Scheduler::Post(0, [this] { seen.push_back("after"); });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(engine::Log::Contains("broken handler"));
}

TEST_F(SchedulerTest, AResetDropsPendingAnswers) {
    Scheduler::Post(0.2, [this] { seen.push_back("stale"); });
    engine::ResetProcessState();
    // Runs well past the 0.2 s due time, so a surviving answer would have appeared.
    Run(1.0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Scheduler::Pending(), 0u);
}

}  // namespace
