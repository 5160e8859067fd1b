// The sound and message services and the board effects.
#include "LevelFlowFixture.h"
#include "engine/BoxCollider.h"
#include "game/board/CoinForce.h"
#include "game/board/LookAtCamera.h"
#include "game/board/TrafficMovesText.h"
#include "game/board/TutorialVehicle.h"
#include "game/levelflow/SoundManager.h"

using lotbreak::UserData;

TEST_F(LevelFlowTest, InterfaceSoundsPlayOnlyWithSoundOnAndTheirSourcePresent) {
    Play(2);
    auto* sound = lotbreak::SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    struct Case {
        // A pointer to a member function lets one loop run the same check on each play method.
        void (lotbreak::SoundManager::*play)();
        const char* clip;
    };
    const Case cases[] = {{&lotbreak::SoundManager::PlayButtonSound, "button"},
                          {&lotbreak::SoundManager::PlayMultipleCoinCollectSound, "multipleCoins"},
                          {&lotbreak::SoundManager::PlayLevelCompleteSound, "levelComplete"},
                          {&lotbreak::SoundManager::PlayDailyRewardClaimSound, "dailyReward"},
                          {&lotbreak::SoundManager::PlayInfoPanelSound, "infoPanel"},
                          {&lotbreak::SoundManager::PlaySpinWheelSound, "spinWheel"},
                          {&lotbreak::SoundManager::PlayRewardSound, "reward"}};
    for (const Case& c : cases) {
        // The silent call has to come first: the count adds up, so 0 and then 1 shows that only
        // the second call played.
        UserData::isSound = false;
        (sound->*c.play)();
        EXPECT_EQ(SoundsPlayed(c.clip), 0) << c.clip;
        UserData::isSound = true;
        (sound->*c.play)();
        EXPECT_EQ(SoundsPlayed(c.clip), 1) << c.clip;
    }
    // The loop leaves sound switched on, so only the removed source can keep this call silent. The
    // count stays at the 1 reached in the loop.
    sound->rewardSource = nullptr;
    sound->PlayRewardSound();
    EXPECT_EQ(SoundsPlayed("reward"), 1);
}

TEST_F(LevelFlowTest, SoundAndDialogueServicesLiveAcrossScenesOnce) {
    Play(2);
    auto* sound = lotbreak::SoundManager::Instance.get();
    auto* dialogue = lotbreak::DialogueManager::Instance.get();
    // Going back to the loading scene gives the services a chance to be created a second time,
    // which is what the test guards against.
    engine::SceneManager::LoadScene("Loading");
    Frames(2);
    engine::SceneManager::LoadScene("Game");
    Frames(2);
    EXPECT_EQ(lotbreak::SoundManager::Instance.get(), sound);
    EXPECT_EQ(lotbreak::DialogueManager::Instance.get(), dialogue);
    int managers = 0;
    // Destroyed objects may still be in the list, so they are left out. Counting also finds a
    // duplicate that never became Instance, which the pointer checks above would miss.
    for (auto* g : engine::World::Objects())
        managers += !g->isDestroyed() && g->GetComponent<lotbreak::DialogueManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(LevelFlowTest, SecondMessageReplacesTheTextAndHidesWithTheFirstTimer) {
    Play(2);
    auto* dm = lotbreak::DialogueManager::Instance.get();
    dm->ShowDialogueBox("Reward not available");
    EXPECT_EQ(Dialogue(), "Reward not available");
    Run(1.0);
    dm->ShowDialogueBox("Coins Not Enough");
    EXPECT_EQ(Dialogue(), "Coins Not Enough");
    // This is 1.45 seconds after the first message and 0.45 after the second. The next step
    // reaches 1.55, past the first timer's 1.5. Had the second message restarted the timer, its
    // text would stay until 2.5.
    Run(0.45);
    EXPECT_EQ(Dialogue(), "Coins Not Enough");
    Run(0.1);
    EXPECT_EQ(Dialogue(), "");
}

TEST_F(LevelFlowTest, MovesPenaltyNoticeIsNotQueued) {
    // Level 12 starts with 13 moves and the test spends 2 + 2 + 1, so 8 remain and the failed
    // screen never comes into play.
    Play(12);
    auto* notice = lotbreak::TrafficMovesText::instance.get();
    ASSERT_NE(notice, nullptr);
    Manager()->SubtractNumberOfMoves(2);
    EXPECT_TRUE(Active("textGO"));
    Run(1.0);
    // The second penalty falls while the notice is still up. It neither extends the notice nor
    // brings it back after it hides.
    Manager()->SubtractNumberOfMoves(2);
    Run(0.45);
    EXPECT_TRUE(Active("textGO"));
    Run(0.1);
    EXPECT_FALSE(Active("textGO")) << "hidden 1.5 s after the first penalty";
    Manager()->SubtractNumberOfMoves(1);
    EXPECT_FALSE(Active("textGO")) << "a single move is no penalty";
}

TEST_F(LevelFlowTest, TutorialCarTapRevealsOnlyWhatIsSet) {
    Play(2);
    auto* car = engine::World::FindByName("Car_1");
    auto* next = engine::World::FindByName("Car_2");
    auto* pointer = engine::World::Create("Hand_2");
    pointer->SetActive(false);
    auto* tutorial = car->AddComponent<lotbreak::TutorialVehicle>();
    auto* nextBox = next->GetComponent<engine::BoxCollider>();
    // The collider is switched off beforehand so that the checks can tell whether the tutorial
    // component turned it on.
    nextBox->SetEnabled(false);
    tutorial->turnOn = pointer;
    Tap("Car_1");
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_FALSE(nextBox->enabled()) << "turnOnComponent was not set";
    tutorial->turnOnComponent = nextBox;
    // The same object is now both turnOn and turnOff. It must end inactive, so this also fixes the
    // order: switching off comes after switching on.
    tutorial->turnOff = pointer;
    // The handler is called directly, so this step does not depend on hitting Car_1, which has
    // already been tapped.
    tutorial->OnTap();
    EXPECT_TRUE(nextBox->enabled());
    EXPECT_FALSE(pointer->activeSelf());
}

TEST_F(LevelFlowTest, SlidingCoinMovesAtItsDirectionTimesSpeed) {
    Play(2);
    auto* coin = engine::World::Create("coin");
    auto* force = coin->AddComponent<lotbreak::CoinForce>();
    // A frame passes first so that the new component is running before its stillness is checked.
    Frames(1);
    Run(1.0);
    EXPECT_NEAR(coin->transform()->position().z, 0, 1e-6) << "still until told to move";
    force->Move(engine::Vec3(0, 0, -5));
    Run(1.0);
    // A direction of -5 covers 25 units in one second, so the coin's speed factor is 5. The
    // tolerance of 0.5 leaves room for a frame more or less.
    EXPECT_NEAR(coin->transform()->position().z, -25, 0.5);
}

TEST_F(LevelFlowTest, CarSpawnsACoinThatSlidesBackwards) {
    Play(2);
    auto* car = Car("Car_2");
    ASSERT_NE(car, nullptr);
    // The position is copied before the coin is spawned, so later checks compare against the spawn
    // point even if the car moves.
    engine::Vec3 at = car->transform()->position();
    car->SpawnCoinSprite();
    engine::GameObject* coin = engine::World::FindByName("Coin_1");
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(coin->transform()->position().z, at.z, 1e-4);
    Run(0.5);
    // Half a second at 25 units a second is 12.5 units towards lower z, while x must stay the
    // same.
    EXPECT_NEAR(coin->transform()->position().z, at.z - 12.5f, 0.5f);  // 25 units a second
    EXPECT_NEAR(coin->transform()->position().x, at.x, 1e-4);
}

TEST_F(LevelFlowTest, GroundOfTheLevelSceneCarriesItsBehaviour) {
    Play(2);
    auto* ground = engine::GameObject::FindWithTag("Ground");
    // The tag and the component are separate: an object may be tagged "Ground" and still lack the
    // behaviour of that name.
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->GetComponentByName("Ground"), nullptr);
}

TEST_F(LevelFlowTest, FlatPictureFacesWorldForwardWithItsUpTowardsTheCamera) {
    Play(2);
    auto* picture = engine::World::Create("picture");
    // Placing the picture at x = -4, to one side of the camera, gives the lean a direction:
    // towards the camera means a positive x in the up vector.
    picture->transform()->SetPosition(engine::Vec3(-4, 0, 0));
    // The starting rotation is deliberately uneven, so the final pose can only come from the
    // component.
    picture->transform()->SetEulerAngles(engine::Vec3(30, 70, 10));
    picture->AddComponent<lotbreak::LookAtCamera>();
    Frames(1);
    engine::Vec3 forward = picture->transform()->forward();
    engine::Vec3 up = picture->transform()->up();
    EXPECT_NEAR(forward.z, 1, 1e-4);
    EXPECT_GT(up.x, 0.05f) << "leans towards the camera at x = 0";
    // Up must stay mostly vertical, so the lean is slight and the picture does not lie flat.
    EXPECT_GT(up.y, 0.9f);
}
