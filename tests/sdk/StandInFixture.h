#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "sdk/AdDisplay.h"
#include "sdk/Steering.h"

// A fresh process with the stand-ins at their defaults, driven by whole engine frames.
class StandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
        sdk::AdDisplay::SetFocusHandler(
            [this](bool focused) { seen.push_back(focused ? "focus" : "unfocus"); });
    }
    void TearDown() override {
        // The handler captures this, so it is removed before the fixture object goes; a later
        // focus change would otherwise write to a destroyed vector.
        sdk::AdDisplay::SetFocusHandler(nullptr);
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
    }
    static void Run(double seconds) { engine::Engine::RunSeconds(seconds); }
    static void Frames(int n) { engine::Engine::RunFrames(static_cast<uint64_t>(n)); }
    static sdk::Steering& Steer() { return sdk::Steering::Current(); }
    static void SetOnline(bool on) { engine::ScriptablePlatform::Scripted().networkReachable = on; }

    // Everything the stand-ins told the test, in order.
    std::vector<std::string> seen;
};
