/*
 * Gives service tests short access to the two service singletons, the scripted device, the log and
 * the recorded analytics events, on top of the game world fixture. K() and Fm() dereference the
 * live Instance, so a test may use them only while the booted app holds those objects.
 */
#pragma once
#include <gtest/gtest.h>

#include "GameTestWorld.h"

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

// The services on the game's content (see GameTestWorld); the app is booted at the loading scene as
// the window does.
class ServicesTest : public GameTestWorld {
  protected:
    static lotbreak::Kestrova& K() { return *lotbreak::Kestrova::Instance.get(); }
    static lotbreak::FirebaseManager& Fm() { return *lotbreak::FirebaseManager::Instance.get(); }
    static engine::ScriptablePlatform& Device() { return engine::ScriptablePlatform::Scripted(); }

    // Counts matching lines, not occurrences: a line that holds the text twice still adds one.
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
    static int EventCount(const std::string& name) { return sdk::FirebaseAnalytics::Count(name); }
    // Null when no event has been recorded, so a test must check the pointer before reading a
    // field.
    static const sdk::AnalyticsEvent* LastEvent() {
        const auto& events = sdk::FirebaseAnalytics::Events();
        return events.empty() ? nullptr : &events.back();
    }
};
