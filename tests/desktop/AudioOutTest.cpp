/*
 * Checks which SDL_mixer channels engine audio sources start and stop, on SDL's dummy driver so no
 * sound card is needed. Each test drives looping sources through a newly opened backend and judges
 * the result only by the number of busy channels.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "apps/desktop/AudioOut.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/World.h"

namespace {

// The window's sound on the dummy audio device: which channels play for which source.
class AudioOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when audio starts, so it must be set before the init call.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_TRUE(audio.Open());
        engine::ResetProcessState();
        engine::Audio::SetBackend(&audio);
        car = engine::World::Create("Car")->AddComponent<engine::AudioSource>();
        car->clip = "carDriving";
        car->loop = true;
        other = engine::World::Create("Other")->AddComponent<engine::AudioSource>();
        other->clip = "carDriving";
        other->loop = true;
    }
    void TearDown() override {
        engine::ResetProcessState();
        // The backend is a fixture member and dies with it, so the engine must not keep the
        // pointer.
        engine::Audio::SetBackend(nullptr);
    }
    // With -1, SDL_mixer returns a count over all channels.
    static int Playing() { return Mix_Playing(-1); }

    lotbreak::AudioOut audio;
    engine::AudioSource* car = nullptr;
    engine::AudioSource* other = nullptr;
};

TEST_F(AudioOutTest, StoppingASourceStopsOnlyItsOwnLoopNotItsOneShotsOrOthers) {
    car->Play();
    other->Play();
    car->PlayOneShot("carCrash");
    EXPECT_EQ(Playing(), 3);
    car->Stop();
    EXPECT_EQ(Playing(), 2) << "the crash one-shot and the other car's engine go on";
    other->Stop();
    EXPECT_EQ(Playing(), 1);
}

TEST_F(AudioOutTest, PlayingASourceAgainRestartsItInsteadOfLayeringIt) {
    car->Play();
    car->Play();
    // Loops don't end by themselves, so a second layer would give 2 here.
    EXPECT_EQ(Playing(), 1);
    car->SetVolume(0.25f);
    car->Stop();
    EXPECT_EQ(Playing(), 0);
}

TEST_F(AudioOutTest, ADestroyedSourceFallsSilent) {
    car->Play();
    engine::World::Destroy(car->gameObject());
    engine::World::RunDestroys();
    EXPECT_EQ(Playing(), 0);
}

}  // namespace
