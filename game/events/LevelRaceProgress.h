#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/events/RacePlayer.h"

namespace lotbreak {

// The level race: the player and four named opponents to 30 levels. The player's row moves with
// every completed level, the opponents by a draw at each minute of the race clock; the race is over
// after 30 minutes of the clock or after three finish marks. One manager lives across scene loads
// (its race screen with it); later copies destroy themselves.
class LevelRaceProgress : public engine::Component {
  public:
    static inline engine::Ref<LevelRaceProgress> Instance;
    static inline bool isRaceEnded = false;

    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> levelRaceProgressScreen;
    engine::PrefabRef racePlayerPrefab{"RacePlayer"};
    engine::Ref<engine::GameObject> raceStartElements;
    engine::Ref<engine::GameObject> raceEndElements;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<RacePlayer>> racePlayers;
    int playerIndex = 4;
    int numOfPlayers = 5;
    int totalLevels = 30;
    float vehiclePositionModifier = 0.5f;
    int randomlyAddForNumOfPlayers = 5;
    float raceEndInMinutes = 30;
    // The finish marks, one entry (1) per mark.
    std::vector<int> raceEndButtons;
    bool isTimerStarted = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    // Credits one level to racer `index`; -1 stands for the player.
    void AddLevel(int index);
    void AddForOtherPlayers();
    void StartLevelRace();
    void EndLevelRace();
    void SetActive(bool active);
    void OnClickContinueButton();
    void OnClickBackButton();

    void SpawnPlayers();
    void UpdatePlayers();
    void ResetPlayers();
    // The racer's place index (0 leads), also made its row's order in the list.
    int UpdatePosition(RacePlayer* racer);
    const std::vector<engine::Ref<RacePlayer>>& GetRacePlayers() const { return racePlayers; }
    // The race clock: "59m:59s" down to "00m:00s", the opponents' draw at every minute.
    engine::Seq StartCountdown();

    static std::string FormatClock(int minutes, int seconds);
    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    void StartClock();
    void PlaceVehicle(RacePlayer& racer, float fill) const;
    void OnSceneLoaded();
    engine::SeqHandle clock_;
};

}  // namespace lotbreak
