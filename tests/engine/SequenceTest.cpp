/*
 * Runs coroutine sequences and delayed calls frame by frame and checks on which frame they resume
 * and that none outlives its owner. Waiter's sequences push the frame number into marks when they
 * wake, and the tests subtract the frame on which they started them. Where the owner is destroyed,
 * marks can no longer be read, so Sequences::Count has to show that nothing is left.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {
class Waiter : public Component {
  public:
    std::vector<uint64_t> marks;
    Seq WaitGame(double s) {
        co_await Wait(s);
        marks.push_back(Time::frameCount);
    }
    Seq WaitReal(double s) {
        co_await WaitRealtime(s);
        marks.push_back(Time::frameCount);
    }
    Seq Chain() {
        co_await WaitGame(0.1);
        co_await WaitUntil([this] { return flag; });
        // The added 1000 sets this mark apart from the plain frame number that the awaited
        // WaitGame has already pushed.
        marks.push_back(Time::frameCount + 1000);
    }
    // A condition that owns something (a text here, a handle in game code) and is still waiting when
    // its owner goes.
    Seq WaitOwning(std::string label, int& seen) {
        // label is copied into the sequence's own frame, but seen stays a reference, so the
        // caller's int must outlive the sequence.
        std::vector<int> local(64, 1);
        auto condition = [label, local, &seen, this] {
            // Grows with each check: a label of 200 characters and 64 ints add 264.
            seen += static_cast<int>(label.size() + local.size());
            return flag;
        };
        co_await WaitUntil(condition);
        marks.push_back(Time::frameCount);
    }
    bool flag = false;
};
ENGINE_REGISTER_COMPONENT(Waiter);

class SequenceWaits : public EngineTest {
  protected:
    Waiter* Make() {
        GameObject* g = World::Create("w");
        auto* w = g->AddComponent<Waiter>();
        Engine::RunFrames(1);  // frame 1 passes; sequences start in frame 1's aftermath
        return w;
    }
};
}  // namespace

TEST_F(SequenceWaits, GameWaitsLandOnExactFrames) {
    struct Case {
        double seconds;
        uint64_t frames;
    };
    // Frames last 1/60 s here: 0.4 * 60 = 24. Neither 0.4 nor 1/60 is exact in binary, so a sum of
    // frame times could land a frame off, which the exact comparison would show.
    for (Case c : {Case{0.4, 24}, Case{1.0, 60}, Case{1.0 / 60, 1}, Case{2.5, 150}}) {
        engine::ResetProcessState();
        Waiter* w = Make();
        uint64_t start = Time::frameCount;
        w->StartSequence(w->WaitGame(c.seconds));
        // Two spare frames let a late wake-up still leave a mark, so it shows as a wrong count.
        Engine::RunFrames(c.frames + 2);
        ASSERT_EQ(w->marks.size(), 1u) << c.seconds;
        EXPECT_EQ(w->marks[0] - start, c.frames) << c.seconds;
    }
}

TEST_F(SequenceWaits, RealtimeWaitsIgnoreTimeScale) {
    Waiter* w = Make();
    Time::timeScale = 0.5f;
    uint64_t start = Time::frameCount;
    w->StartSequence(w->WaitGame(1.0));
    w->StartSequence(w->WaitReal(1.0));
    // One game second at half speed takes 2 s, or 120 frames; 130 leaves room for both waits.
    Engine::RunFrames(130);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(w->marks[0] - start, 60u);   // real time first
    EXPECT_EQ(w->marks[1] - start, 120u);  // game time at half speed
}

TEST_F(SequenceWaits, StopWithTheirOwnerOnDestroyOrDeactivation) {
    Waiter* w = Make();
    w->StartSequence(w->WaitGame(0.2));
    // Off and on again without a frame between: switching back on must not revive the wait, which
    // would have ended after 12 frames.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    Engine::RunFrames(30);
    EXPECT_TRUE(w->marks.empty());

    w->StartSequence(w->WaitGame(0.2));
    World::Destroy(w->gameObject());
    Engine::RunFrames(30);
    EXPECT_EQ(engine::Sequences::Count(), 0u);
}

// The condition and everything it holds go with the sequence, exactly once, whether the owner is
// destroyed or switched off while it waits.
TEST_F(SequenceWaits, AConditionThatOwnsStateGoesWithItsStoppedSequence) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Waiter* w = Make();
        int seen = 0;
        w->StartSequence(w->WaitOwning(std::string(200, 'x'), seen));
        Engine::RunFrames(3);
        EXPECT_GT(seen, 0);
        if (destroy)
            World::Destroy(w->gameObject());
        else
            w->gameObject()->SetActive(false);
        Engine::RunFrames(3);
        EXPECT_EQ(engine::Sequences::Count(), 0u);
        if (!destroy) World::Destroy(w->gameObject());
        Engine::RunFrames(1);
    }
}

TEST_F(SequenceWaits, ASequenceWaitingOnAnotherStopsWithItsOwner) {
    Waiter* w = Make();
    w->StartSequence(w->Chain());  // waits on a child sequence first
    // The inner wait lasts 6 frames, so after 2 the owner goes while the outer sequence still
    // waits on the inner one; both must disappear.
    Engine::RunFrames(2);
    World::Destroy(w->gameObject());
    Engine::RunFrames(3);
    EXPECT_EQ(engine::Sequences::Count(), 0u);
}

TEST_F(SequenceWaits, AwaitedSequencesAndConditionsChain) {
    Waiter* w = Make();
    uint64_t start = Time::frameCount;
    w->StartSequence(w->Chain());
    // The inner wait ends after 6 frames; the other 4 pass with flag false and add no second mark.
    Engine::RunFrames(10);
    ASSERT_EQ(w->marks.size(), 1u);
    EXPECT_EQ(w->marks[0] - start, 6u);
    w->flag = true;
    Engine::RunFrames(1);
    ASSERT_EQ(w->marks.size(), 2u);
}

TEST_F(SequenceWaits, DelayedCallsByName) {
    Waiter* w = Make();
    int fired = 0;
    w->Invoke("a", 0.5, [&] { fired++; });
    // Adding 10 instead of 1 lets the total tell which call ran: 1 means only a, on frame 30 of
    // its 0.5 s.
    w->Invoke("b", 0.5, [&] { fired += 10; });
    EXPECT_TRUE(w->IsInvoking("a"));
    w->CancelInvoke("b");
    EXPECT_FALSE(w->IsInvoking("b"));
    Engine::RunFrames(29);
    EXPECT_EQ(fired, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(w->IsInvoking("a"));
}
