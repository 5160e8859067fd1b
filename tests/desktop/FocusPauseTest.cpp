/*
 * Checks that losing the foreground sets the engine's time scale to zero and that regaining it
 * brings the clock back. The fixture logs the arguments of both callbacks in order, so a repeated
 * or missing report shows up as a different vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/desktop/FocusPause.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace {
using lotbreak::FocusPause;

class FocusPauseTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
    std::vector<bool> told, sound;
    // Declared after the vectors its callbacks write to, so those outlive it.
    FocusPause pause{[this](bool f) { told.push_back(f); }, [this](bool p) { sound.push_back(p); }};
};

TEST_F(FocusPauseTest, LosingTheWindowStopsTheGameClockAndTheSoundUntilItComesBack) {
    engine::Engine::RunFrames(30);
    const double before = engine::Time::time;
    pause.SetForeground(false);
    pause.SetForeground(false);  // minimised after losing the focus: one change
    engine::Engine::RunFrames(120);
    EXPECT_DOUBLE_EQ(engine::Time::time, before);
    pause.SetForeground(true);
    engine::Engine::RunFrames(60);
    // Sixty frames add one second; the 120 frames run while away are not caught up later.
    EXPECT_NEAR(engine::Time::time - before, 1.0, 1e-6);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(sound, (std::vector<bool>{true, false}));
}

TEST_F(FocusPauseTest, AScaleTheGameSetWhileAwayIsKept) {
    engine::Time::timeScale = 0.5f;
    pause.SetForeground(false);
    EXPECT_EQ(engine::Time::timeScale, 0);
    pause.SetForeground(true);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);

    pause.SetForeground(false);
    // A scale changed while away wins over the remembered 0.5.
    engine::Time::timeScale = 1;  // a screen closed and set the game going again
    pause.SetForeground(true);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

}  // namespace
