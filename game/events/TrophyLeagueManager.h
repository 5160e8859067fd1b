#pragma once
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Reflection.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/events/LeagueElement.h"

namespace lotbreak {

// The trophy league: a table of generated opponents with the player placed by trophies, the start
// screen hook, the reward overlay after a level, and the league clock. One manager lives across
// scene loads (its table and overlay with it); later copies destroy themselves.
class TrophyLeagueManager : public engine::Component {
  public:
    static inline engine::Ref<TrophyLeagueManager> Instance;
    static inline int trophiesModifier = 10;
    static inline std::string timerString = "5d 6h";
    static inline bool canUpdateLeagueUI = true;

    // Length of a league: 5 days 6 hours.
    static constexpr double kLeagueSeconds = 453600;
    static inline const std::string kRemainingTimeKey = "RemainingTime";
    static inline const std::string kStartTimeKey = "StartTime";

    engine::PrefabRef leagueElementPrefab{"LeagueElement"};
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::RectTransform> contentRect;
    engine::Ref<engine::GameObject> trophyLeagueScreen;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> levelCompleteScreen;
    engine::Ref<engine::Animator> leagueCoinsAnimation;
    engine::Ref<engine::Animator> leagueTrophyAnimation;
    int numOfPeople = 99;
    int mainMenuSceneIndex = 1;
    bool scrollAnimationStarted = false;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<LeagueElement> playerElement;
    engine::Ref<LeagueElement> firstElement;
    float smoothTime = 0.5f;
    engine::Ref<engine::Text> timerText;
    float countdownTimeInSeconds = 120;
    // Seconds kept in double: a float near 453600 s cannot take a 1/60 s step and would run fast.
    double totalTimeInSeconds = 0;
    double remainingTime = 0;
    double startTime = 0;  // local seconds

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void SetActiveLeagueScreen(bool active);
    void ActivateLevelComplete(int coins, int trophy);
    void SetActiveStartTrophyScreen(bool active);
    void OnClickBackButton();
    void OnClickContinueTrophy();
    void OnClickContinueButton();

    void SpawnPeople();
    std::vector<int> GenerateNumberArray(int startNumber, int endNumber, bool isTrophies) const;
    void SnapTo(LeagueElement* row);
    void SnapToPlayer();

    void UpdateUI();
    void SetTotalTimeInSeconds(int days, int hours, int minutes, int seconds);
    void SaveRemainingTime();
    void LoadRemainingTime();

    // "{days}d {hours}h" of a number of seconds.
    static std::string FormatTime(double seconds);
    // The stored start time's form, "yyyy-MM-dd HH:mm:ss"; Parse is false for any other text.
    static std::string FormatStartTime(double localSeconds);
    static bool ParseStartTime(const std::string& text, double& localSeconds);

    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    // The remaining time as last stored.
    double savedRemainingTime_ = 0;
    bool IsMainMenuScene() const;
    void StartLeagueClock();
    void OnSceneLoaded();
};

}  // namespace lotbreak
